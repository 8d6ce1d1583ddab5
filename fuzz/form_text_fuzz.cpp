// Fuzzes form text read into a real window (under a virtual X server), strictly as the program
// reads its form data and with bad properties skipped; what reads is written back as text.
#include <gtk/gtk.h>

#include "fuzz_startup.h"
#include "kx_application.h"
#include "kx_component_stream.h"
#include "kx_forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kxfuzz::StartOnce();
  kx::Application().Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kx::TMemoryStream text;
  kxfuzz::Fill(text, Data, Size);
  for (int mode = 0; mode < 2; ++mode) {
    kx::TMemoryStream binary;
    try {
      text.SetPosition(0);
      kx::ObjectTextToBinary(text, binary);
    } catch (const kx::Exception&) {
      return 0;
    }
    binary.SetPosition(0);
    kx::TOwnedPtr<kx::TForm> form = kx::CreateUnique<kx::TForm>();
    try {
      kx::TReader reader(binary);
      if (mode == 1) reader.OnError = [](kx::TReader&, const std::string&, bool& Handled) { Handled = true; };
      reader.ReadRootComponent(form.get());
      kx::TStringStream back;
      kx::WriteComponentText(back, form.get());
    } catch (const kx::Exception&) {
    }
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }
  return 0;
}
