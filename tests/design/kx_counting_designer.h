#pragma once
// A form designer for property-editor tests: it selects nothing, names as asked and counts the
// changes it is told of.
#include <string>

#include "kx_form_designer.h"

namespace kx::test {

class TCountingDesigner : public IFormDesigner {
public:
  void SelectComponent(TPersistent*) override {}
  void Modified() override { ++ModifiedCount; }
  std::string UniqueName(const std::string& Base) override { return Base; }
  int ModifiedCount = 0;
};

}  // namespace kx::test
