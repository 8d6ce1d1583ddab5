#pragma once
// Test helper: runs a command-line checker found on PATH, without a shell, and captures its output.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx::test {

struct ToolResult {
  bool Started = false;
  int ExitStatus = -1;
  std::string Out;
  std::string Err;
};

// Whether Program is on PATH; when it is not, the test fails saying which package brings it.
inline bool HaveTool(const std::string& Program, const std::string& Package) {
  gchar* found = g_find_program_in_path(Program.c_str());
  const bool ok = found != nullptr;
  g_free(found);
  if (!ok)
    ADD_FAILURE() << Program << " is not on PATH; scripts/install-deps.sh installs it (" << Package << ")";
  return ok;
}

inline ToolResult RunTool(const std::vector<std::string>& Args, const std::string& WorkingDir = std::string()) {
  std::vector<gchar*> argv;
  for (const auto& a : Args) argv.push_back(const_cast<gchar*>(a.c_str()));
  argv.push_back(nullptr);
  ToolResult r;
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  r.Started = g_spawn_sync(WorkingDir.empty() ? nullptr : WorkingDir.c_str(), argv.data(), nullptr,
                           G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err, &status, &error);
  if (error != nullptr) {
    r.Err = error->message;
    g_error_free(error);
  }
  if (out != nullptr) r.Out = out;
  if (err != nullptr) r.Err += err;
  g_free(out);
  g_free(err);
  if (r.Started) r.ExitStatus = g_spawn_check_wait_status(status, nullptr) ? 0 : status;
  return r;
}

}  // namespace kx::test
