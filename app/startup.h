#pragma once
// The program's start-up: the unit registrations in their fixed order and the class references.

namespace vellumark {

// Runs once; later calls do nothing.
void RunStartupRegistrations();

}  // namespace vellumark
