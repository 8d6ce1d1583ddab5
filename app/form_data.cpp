// Reading the linked-in style container texts.
#include "form_data.h"

#include "kx_resources.h"

namespace vellumark {

std::string SkinText(const std::string& Name) {
  kx::TResourceData data;
  if (!kx::FindResource(Name, "KXSKIN", data)) return {};
  return std::string(reinterpret_cast<const char*>(data.Data), data.Size);
}

}  // namespace vellumark
