#pragma once

// Starting a program as a child process with posix_spawn, for the end-to-end
// tests and the start-up benchmark (Linux).

#include <spawn.h>
#include <sys/types.h>

#include <csignal>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

// POSIX has the program declare it; glibc also does, for GNU programs.
extern char** environ;  // NOLINT(*-avoid-non-const-global-variables,*-redundant-declaration)

// Throws the error that a posix_spawn call returned, if it returned one.
inline void check_spawn_call(int error_number, const char* call) {
  if (error_number != 0) {
    throw std::system_error(error_number, std::generic_category(), call);
  }
}

// What posix_spawn does to the child's descriptors before the program
// starts, destroyed with its owner.
class SpawnFileActions {
 public:
  SpawnFileActions() {
    check_spawn_call(posix_spawn_file_actions_init(&actions_), "posix_spawn_file_actions_init");
  }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  SpawnFileActions(SpawnFileActions&&) = delete;
  SpawnFileActions& operator=(SpawnFileActions&&) = delete;
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }

  void open(int descriptor, const char* path, int flags, mode_t mode = 0) {
    check_spawn_call(posix_spawn_file_actions_addopen(&actions_, descriptor, path, flags, mode),
                     "posix_spawn_file_actions_addopen");
  }
  void duplicate(int original, int copy) {
    check_spawn_call(posix_spawn_file_actions_adddup2(&actions_, original, copy),
                     "posix_spawn_file_actions_adddup2");
  }
  void close(int descriptor) {
    check_spawn_call(posix_spawn_file_actions_addclose(&actions_, descriptor),
                     "posix_spawn_file_actions_addclose");
  }

  [[nodiscard]] const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

// posix_spawn's attributes, destroyed with their owner.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    check_spawn_call(posix_spawnattr_init(&attributes_), "posix_spawnattr_init");
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  SpawnAttributes(SpawnAttributes&&) = delete;
  SpawnAttributes& operator=(SpawnAttributes&&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }

  // The child starts with the default action for each of `signals`.
  void set_default_action(std::initializer_list<int> signals) {
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : signals) {
      sigaddset(&defaults, signal);
    }
    check_spawn_call(posix_spawnattr_setsigdefault(&attributes_, &defaults),
                     "posix_spawnattr_setsigdefault");
    check_spawn_call(posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF),
                     "posix_spawnattr_setflags");
  }

  [[nodiscard]] const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

// Starts `command`, its first word looked up on PATH, with this process's
// environment, and returns the child's process id.
inline pid_t spawn(const std::vector<std::string>& command, const SpawnFileActions& actions,
                   const SpawnAttributes* attributes = nullptr) {
  std::vector<std::string> words(command);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  check_spawn_call(
      posix_spawnp(&pid, argv.front(), actions.get(),
                   attributes == nullptr ? nullptr : attributes->get(), argv.data(), environ),
      "posix_spawnp");
  return pid;
}
