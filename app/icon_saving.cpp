// Saving by format; every failure ends in one message box, and nothing failed counts as saved.
#include "icon_saving.h"

#include <algorithm>
#include <exception>

#include "kx_application.h"
#include "kx_dialogs.h"
#include "kx_exceptions.h"
#include "kx_icns.h"
#include "kx_ico.h"
#include "kx_value.h"

namespace vellumark {

// Turns an index of the format list into a format and writes the previews in it. SaveIconFile does
// the writing and throws on trouble; SaveIconFileReporting wraps it and turns the exception into a
// message box and false. FolderIcon is a valid index here but has no file writer, so saving with
// it ends in an exception.
std::optional<TSaveFormat> SaveFormatAt(int Index) {
  // The bound relies on FolderIcon being the last enumerator: 3 is accepted, while -1 and 4 give
  // nullopt.
  if (Index < 0 || Index > static_cast<int>(TSaveFormat::FolderIcon)) return std::nullopt;
  return static_cast<TSaveFormat>(Index);
}

std::string WithPngExtension(const std::string& FileName) {
  // The length check keeps the subtraction from wrapping below zero on names shorter than four
  // characters. "a.PNG" is kept as it is; "a.jpg" becomes "a.jpg.png".
  std::string tail = FileName.size() >= 4 ? FileName.substr(FileName.size() - 4) : std::string();
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return tail == ".png" ? FileName : FileName + ".png";
}

namespace {
// Runs while the writer's arguments are evaluated, so a null preview throws before the writer is
// entered.
kx::TkxBitmap& Need(kx::TkxBitmap* Bitmap) {
  if (!Bitmap) throw kx::EInvalidOperation("A preview is missing.");
  return *Bitmap;
}
}  // namespace

void SaveIconFile(TSaveFormat Format, const TIconPreviews& P, const std::string& FileName) {
  switch (Format) {
    case TSaveFormat::MacIcon:
      kx::WriteIcnsFile(Need(P.P16), Need(P.P32), Need(P.P48), Need(P.P128), Need(P.P256), FileName);
      return;
    case TSaveFormat::WindowsIcon:
      kx::WriteIcoFile(Need(P.P16), Need(P.P32), Need(P.P48), Need(P.P64), Need(P.P128), Need(P.P256), FileName);
      return;
    case TSaveFormat::PngImage: {
      const std::string name = WithPngExtension(FileName);
      std::string reason;
      if (!Need(P.P256).SaveToFile(name, {}, &reason))
        throw kx::EFCreateError(reason.empty() ? "Cannot create file \"" + name + "\"." : reason);
      return;
    }
    case TSaveFormat::FolderIcon:
      break;
  }
  // Reached by FolderIcon, since the other cases return.
  throw kx::EInvalidOperation("This format is not saved to a file.");
}

bool SaveIconFileReporting(TSaveFormat Format, const TIconPreviews& Previews, const std::string& FileName) {
  try {
    SaveIconFile(Format, Previews, FileName);
    return true;
  } catch (...) {
    const std::string message = kx::ExceptionMessage(std::current_exception());
    kx::MessageDlg(kx::Utf8ToUtf16("The icon was not saved: " + message), kx::TMsgDlgType::mtError,
                   {kx::TMsgDlgBtn::mbOK});
    return false;
  }
}

}  // namespace vellumark
