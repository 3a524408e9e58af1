// The program end to end: run as a separate process, its standard streams on
// real pipes, compared byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <iostream>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"

// Found by GoogleTest next to ChildOutput, in the global namespace.
void PrintTo(ChildOutput output, std::ostream* out) { *out << describe(output); }

namespace {

// The program under test, as the build names it on the command line:
// --program=PATH, the program; --launcher=WORDS, what runs it, its words
// split at blanks (an emulator, a memory checker); --platform=windows, for a
// Windows program, run here by Wine; --standard-library=NAME, the C++
// standard library that the program was built with (libstdc++, libc++);
// --address-sanitizer, for a program built with AddressSanitizer.
struct ProgramUnderTest {
  std::string path;
  std::vector<std::string> launcher;
  bool windows = false;
  std::string standard_library;
  bool address_sanitizer = false;
};

// Set once, by main, before any test runs.
ProgramUnderTest program_under_test;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

std::vector<std::string> power_command(const std::vector<std::string>& arguments = {}) {
  std::vector<std::string> command = program_under_test.launcher;
  command.push_back(program_under_test.path);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

// `text` with each line end the program's own: Windows text-mode output ends
// each line with a carriage return too.
std::string with_line_ends(const std::string& text) {
  const std::string_view line_end = program_under_test.windows ? "\r\n" : "\n";
  std::string converted;
  for (const char character : text) {
    if (character == '\n') {
      converted += line_end;
    } else {
      converted += character;
    }
  }
  return converted;
}

// Long enough for a slow, loaded machine; only a program that hangs waits it out.
constexpr std::chrono::milliseconds patience{10'000};

const std::string prompts = "Base: Esponente: ";

// Every run ends the same way: the two prompts, then the result line, all on
// standard output; nothing on standard error; status 0.
std::string dialogue_output(std::string_view result) {
  return with_line_ends(prompts + "Potenza = " + std::string(result) + "\n");
}

// What the program is given, and the number it must print.
struct Row {
  std::string name;
  std::string input;
  std::string result;
};

const auto rows = std::to_array<Row>({
    {"separate_lines", "2\n10\n", "1024"},
    {"one_line", "2 10\n", "1024"},
    {"negative_base", "-2\n3\n", "-8"},
    {"plus_sign", "+5\n2\n", "25"},
    {"negative_exponent", "5\n-3\n", "1"},
    {"zero_exponent", "-7 0\n", "1"},
    {"wraps_to_minimum", "2\n31\n", "-2147483648"},
    {"wraps_to_zero", "2 32\n", "0"},
    {"limits_read_exactly", "-2147483648 1\n", "-2147483648"},
    // The decimal point ends the base and then fails the exponent, at once.
    {"decimal_point", "3.7\n", "1"},
    {"word_as_exponent", "7\nsette\n", "1"},
    {"word_as_base", "due 10\n", "1"},
    // A sign must be followed at once by a digit.
    {"sign_then_blank", "2 - 3\n", "1"},
    // Decimal only: the x stays behind and fails the exponent.
    {"hexadecimal_base", "0x1A 3\n", "1"},
    {"hexadecimal_exponent", "2 0x1A\n", "1"},
    {"leading_zeros_are_decimal", "010 002\n", "100"},
    {"text_after_exponent", "2 10abc\n", "1024"},
    {"exponent_clamped_up", "-1 99999999999\n", "-1"},
    {"exponent_clamped_down", "5 -99999999999\n", "1"},
    // A clamped base fails the stream, so the exponent is never read.
    {"base_clamped_up", "99999999999 3\n", "1"},
    {"base_clamped_down", "-99999999999 3\n", "1"},
    {"largest_exponent", "3 2147483647\n", "-1431655765"},
    {"largest_exponent_of_two", "2 2147483647\n", "0"},
    {"empty_input", "", "1"},
    {"only_blanks", " \n\t\n", "1"},
    {"base_then_end", "7", "1"},
    {"base_line_then_end", "7\n", "1"},
    {"exponent_runs_to_end", "2 10", "1024"},
    {"empty_lines_first", "\n\n\n2\n\n10\n", "1024"},
    {"every_blank", " \t\v\f\r\n2\r\n\t \v\f10\r\n", "1024"},
    // A UTF-8 byte order mark, as some editors write, is not a blank.
    {"byte_order_mark", std::string{"\xEF\xBB\xBF"} + "2 10\n", "1"},
});

// Names the row in failure messages; `name_of` names the tests after it.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

template <typename Param>
std::string name_of(const testing::TestParamInfo<Param>& test) {
  return test.param.name;
}

class Dialogue : public testing::TestWithParam<Row> {};

// The one check of a finished run against its row: every byte of both
// streams, and the status.
void expect_row(const ChildOutcome& outcome, const Row& row) {
  EXPECT_EQ(outcome.output, dialogue_output(row.result));
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.status, 0);
}

TEST_P(Dialogue, WritesExactlyTheseBytes) {
  const Row& row = GetParam();
  expect_row(run_child(power_command(), row.input), row);
}

INSTANTIATE_TEST_SUITE_P(Inputs, Dialogue, testing::ValuesIn(rows), name_of<Row>);

TEST(Prompts, EachIsOnThePipeBeforeTheProgramWaits) {
  ChildProcess child(power_command());
  EXPECT_EQ(child.wait_for_output("Base: ", patience), "Base: ");
  child.send("2\n");
  EXPECT_EQ(child.wait_for_output("Esponente: ", patience), prompts);
  child.send("10\n");
  const ChildOutcome outcome = child.finish();
  EXPECT_EQ(outcome.output, dialogue_output("1024"));
  EXPECT_EQ(outcome.status, 0);
}

// The input is not read line by line: a line that holds what both reads need
// (or that fails the exponent) ends the run with the input still open.
class OneLine : public testing::TestWithParam<Row> {};

TEST_P(OneLine, EndsTheRunWithoutWaitingForMore) {
  const Row& row = GetParam();
  ChildProcess child(power_command());
  child.send(row.input);
  EXPECT_EQ(child.wait_for_output("\n", patience), dialogue_output(row.result));
  expect_row(child.finish(), row);
}

// The rows of the table whose input is one line.
std::vector<Row> one_line_rows() {
  std::vector<Row> found;
  for (const std::string_view name : {"one_line", "decimal_point"}) {
    const auto* row = std::find_if(rows.begin(), rows.end(),
                                   [name](const Row& candidate) { return candidate.name == name; });
    if (row == rows.end()) {
      throw std::logic_error("no row named " + std::string(name));
    }
    found.push_back(*row);
  }
  return found;
}

INSTANTIATE_TEST_SUITE_P(Inputs, OneLine, testing::ValuesIn(one_line_rows()), name_of<Row>);

// On a regular file, the program takes only what its two reads consume, and
// leaves the rest for whoever reads the file after it, as in
// `(power; cat) < file`.
TEST(Input, FromAFileIsLeftWhereTheReadsStopped) {
  if (program_under_test.windows) {
    GTEST_SKIP() << "Windows' C runtime reads its input a buffer at a time, and keeps at exit what"
                    " it did not use";
  }
  const std::string rest = "\nrest of input\n";
  const Descriptor file = scratch_file("2 10" + rest);
  ChildProcess power(power_command(), ChildOutput::pipe, file);
  const ChildOutcome outcome = power.finish();
  EXPECT_EQ(outcome.output, dialogue_output("1024"));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(lseek(file.number(), 0, SEEK_CUR), 4)
      << "the file's offset once the program has exited";

  ASSERT_EQ(lseek(file.number(), 0, SEEK_SET), 0);
  std::vector<std::string> power_then_cat = {"/bin/sh", "-c", "\"$@\"; cat", "sh"};
  for (const std::string& word : power_command()) {
    power_then_cat.push_back(word);
  }
  ChildProcess shell(power_then_cat, ChildOutput::pipe, file);
  EXPECT_EQ(shell.finish().output, dialogue_output("1024") + rest);
}

TEST(Arguments, ChangeNothing) {
  const ChildOutcome outcome = run_child(power_command({"--help", "3", "-x"}), "2 10\n");
  EXPECT_EQ(outcome.output, dialogue_output("1024"));
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.status, 0);
}

// Output that cannot be written in full is a run that failed: the program
// says so in one line on standard error, with the write's error, and ends
// with status 1; or, where the reader has gone away, it is ended by
// SIGPIPE's default action, as cat is. A Windows program knows no SIGPIPE.
struct UnwritableOutputRow {
  ChildOutput output;
  std::string error;
  int status;
  std::string written;  // what the output holds at the end
};

void PrintTo(const UnwritableOutputRow& row, std::ostream* out) { *out << describe(row.output); }

constexpr int killed_by_sigpipe = 128 + SIGPIPE;

const auto unwritable_outputs = std::to_array<UnwritableOutputRow>({
    {ChildOutput::closed, "power: write error: Bad file descriptor\n", 1, ""},
    {ChildOutput::full_device, "power: write error: No space left on device\n", 1, ""},
    {ChildOutput::reader_gone, "", killed_by_sigpipe, ""},
    {ChildOutput::reader_gone_sigpipe_ignored, "power: write error: Broken pipe\n", 1, ""},
    {ChildOutput::size_limited_file, "power: write error: File too large\n", 1, ""},
    // Only the result line fails, the last write of the run.
    {ChildOutput::file_limited_to_the_prompts, "power: write error: File too large\n", 1, prompts},
});

// The program's lines on standard error with the name of the error of each
// failed `what` ("read", "write") as "...", for a C runtime that names an
// error as it will; every other line, and text that is no whole line, as
// it is.
std::string with_error_unnamed(const std::string& error, std::string_view what) {
  const std::string form = "power: " + std::string(what) + " error: ";
  const std::string_view line_end = program_under_test.windows ? "\r\n" : "\n";
  std::string unnamed;
  std::string_view rest = error;
  while (!rest.empty()) {
    const std::size_t end = rest.find(line_end);
    if (end == std::string_view::npos) {
      return error;
    }
    const std::string_view line = rest.substr(0, end);
    unnamed +=
        line.starts_with(form) && line.size() > form.size() ? form + "..." : std::string(line);
    unnamed += line_end;
    rest.remove_prefix(end + line_end.size());
  }
  return unnamed;
}

class UnwritableOutput : public testing::TestWithParam<UnwritableOutputRow> {};

// Why the row cannot run here, or "". Every row runs on Linux, where the
// build tells CTest to fail a row of them that is skipped.
std::string_view why_not_here(const UnwritableOutputRow& row) {
  const bool size_limited = row.output == ChildOutput::size_limited_file ||
                            row.output == ChildOutput::file_limited_to_the_prompts;
  if (size_limited && program_under_test.windows) {
    return "Windows has no file size limit, and no SIGXFSZ for its programs to ignore:"
           " under Wine that signal ends the process";
  }
  return "";
}

TEST_P(UnwritableOutput, FailsAndSaysWhy) {
  const UnwritableOutputRow& row = GetParam();
  if (const std::string_view why_not = why_not_here(row); !why_not.empty()) {
    GTEST_SKIP() << why_not;
  }
  const ChildOutcome outcome = run_child(power_command(), "2 10\n", row.output);
  // Windows knows no SIGPIPE, and its C runtime names the error of a pipe
  // without a reader as it will (Wine's: "Invalid argument").
  const bool windows_pipe =
      program_under_test.windows && (row.output == ChildOutput::reader_gone ||
                                     row.output == ChildOutput::reader_gone_sigpipe_ignored);
  const std::string error =
      windows_pipe ? with_error_unnamed(outcome.error, "write") : outcome.error;
  EXPECT_EQ(error, with_line_ends(windows_pipe ? "power: write error: ...\n" : row.error));
  EXPECT_EQ(outcome.status, windows_pipe ? 1 : row.status);
  EXPECT_EQ(outcome.output, with_line_ends(row.written));
}

// A reader that takes the prompts and goes away, with SIGPIPE ignored: only
// the result line fails, the last write of the run, and the run says so.
TEST(UnwritableOutputAfterThePrompts, FailsAndSaysWhy) {
  ChildProcess child(power_command(), ChildOutput::pipe_sigpipe_ignored);
  EXPECT_EQ(child.wait_for_output("Base: ", patience), "Base: ");
  child.send("2\n");
  EXPECT_EQ(child.wait_for_output("Esponente: ", patience), prompts);
  child.close_output();
  child.send("10\n");
  const ChildOutcome outcome = child.finish();
  const std::string error =
      program_under_test.windows ? with_error_unnamed(outcome.error, "write") : outcome.error;
  EXPECT_EQ(error,
            with_line_ends(program_under_test.windows ? "power: write error: ...\n"
                                                      : "power: write error: Broken pipe\n"));
  EXPECT_EQ(outcome.status, 1);
}

// Input that cannot be read (as opposed to its end, or a number that does
// not parse) is a run that failed too: the dialogue is the same as at the
// end of the input, and the program then says so in one line on standard
// error, with the read's error, after any write error, and ends with status 1.
struct UnreadableInputRow {
  ChildInput input;
  ChildOutput output;  // a pipe, which gets the dialogue, or a device that takes nothing
  std::string error;
};

void PrintTo(const UnreadableInputRow& row, std::ostream* out) {
  *out << describe(row.input) << " to " << describe(row.output);
}

const auto unreadable_inputs = std::to_array<UnreadableInputRow>({
    {ChildInput::directory, ChildOutput::pipe, "power: read error: Is a directory\n"},
    {ChildInput::closed, ChildOutput::pipe, "power: read error: Bad file descriptor\n"},
    // Each error is its own: the read's does not replace the write's.
    {ChildInput::directory, ChildOutput::full_device,
     "power: write error: No space left on device\npower: read error: Is a directory\n"},
    {ChildInput::closed, ChildOutput::full_device,
     "power: write error: No space left on device\npower: read error: Bad file descriptor\n"},
});

class UnreadableInput : public testing::TestWithParam<UnreadableInputRow> {};

TEST_P(UnreadableInput, FailsAndSaysWhy) {
  const UnreadableInputRow& row = GetParam();
  const ChildOutcome outcome = run_child(power_command(), row.input, row.output);
  EXPECT_EQ(outcome.output, row.output == ChildOutput::pipe ? dialogue_output("1") : "");
  // Windows' C runtime names the error of a read that the system refuses as
  // it will (Wine's: "Invalid argument").
  if (program_under_test.windows) {
    EXPECT_EQ(with_error_unnamed(outcome.error, "read"),
              with_error_unnamed(with_line_ends(row.error), "read"));
  } else {
    EXPECT_EQ(outcome.error, row.error);
  }
  EXPECT_EQ(outcome.status, 1);
}

std::string unreadable_input_name(const testing::TestParamInfo<UnreadableInputRow>& test) {
  return std::string(describe(test.param.input)) + "_to_" + describe(test.param.output);
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadableInput, testing::ValuesIn(unreadable_inputs),
                         unreadable_input_name);

std::string unwritable_output_name(const testing::TestParamInfo<UnwritableOutputRow>& test) {
  return describe(test.param.output);
}

INSTANTIATE_TEST_SUITE_P(Outputs, UnwritableOutput, testing::ValuesIn(unwritable_outputs),
                         unwritable_output_name);

// A stretch of input, sent `repeat` times over: the test itself never holds
// the whole input, so that the memory the child is charged with (which starts
// from the test's own) stays the child's.
struct Piece {
  std::string text;
  std::size_t repeat = 1;
};

struct LargeInput {
  std::string name;
  std::vector<Piece> input;
  std::string result;
  bool long_number;  // whether the input holds one number of many digits
};

void PrintTo(const LargeInput& row, std::ostream* out) { *out << row.name; }

constexpr std::size_t chunk = std::size_t{64} << 10;
constexpr std::size_t chunks = 1024;  // 64 MiB in all

const auto large_inputs = std::to_array<LargeInput>({
    {"digits_clamped", {{"2 "}, {std::string(chunk, '9'), chunks}, {"\n"}}, "0", true},
    {"leading_zeros", {{std::string(chunk, '0'), chunks}, {"2 10\n"}}, "1024", true},
    {"blanks",
     {{std::string(chunk, ' '), chunks}, {"2"}, {std::string(chunk, '\n'), chunks}, {"10"}},
     "1024",
     false},
});

// The peak memory of a run on the smallest input: the start-up cost of the
// program and of whatever launches it (an emulator counts its own), which
// the large inputs are measured against.
long peak_memory_of_small_run_kib() {
  static const long peak = run_child(power_command(), "2 10\n").peak_memory_kib;
  return peak;
}

class LargeInputs : public testing::TestWithParam<LargeInput> {};

// How many times a piece is sent: under an emulator, which runs the program
// tens of times as slowly, a quarter as many, 16 MiB in all, which still
// outgrows the memory limit below twice over.
std::size_t repeats_of(const Piece& piece) {
  constexpr std::size_t emulated_share = 4;
  const bool emulated = !program_under_test.launcher.empty();
  return emulated && piece.repeat > 1 ? piece.repeat / emulated_share : piece.repeat;
}

// Input is a stream: however long a number or a run of blanks, the program
// holds no more than a buffer of it.
TEST_P(LargeInputs, AreReadInSmallMemory) {
  const LargeInput& row = GetParam();
  ChildProcess child(power_command());
  for (const Piece& piece : row.input) {
    for (std::size_t i = 0; i < repeats_of(piece); ++i) {
      child.send(piece.text);
    }
  }
  const ChildOutcome outcome = child.finish();
  EXPECT_EQ(outcome.output, dialogue_output(row.result));
  EXPECT_EQ(outcome.status, 0);
  // libc++ gathers all the digits of a number in a string before converting
  // them, so there the memory grows with a long number (not with blanks).
  if (row.long_number && program_under_test.standard_library == "libc++") {
    GTEST_SKIP() << "the program's standard library, libc++, holds a number's digits in memory";
  }
  constexpr long limit_kib = 8L * 1024;
  EXPECT_LT(outcome.peak_memory_kib - peak_memory_of_small_run_kib(), limit_kib)
      << "peak " << outcome.peak_memory_kib << " KiB against " << peak_memory_of_small_run_kib()
      << " KiB for the smallest input";
}

INSTANTIATE_TEST_SUITE_P(Inputs, LargeInputs, testing::ValuesIn(large_inputs), name_of<LargeInput>);

// A number of 16 million digits, leading zeros, under a limit of the address
// space that holds the program but not the number: libstdc++ reads it in
// constant memory, and libc++, which gathers all its digits first, cannot
// hold them, which the run reports as a read error rather than as the input's
// end. Only where the program runs here by itself: an emulator, a memory
// checker or AddressSanitizer needs more address space than the limit.
TEST(LongNumber, UnderAnAddressSpaceLimitIsReadOrReported) {
  if (!program_under_test.launcher.empty() || program_under_test.windows ||
      program_under_test.address_sanitizer) {
    GTEST_SKIP() << "the program runs through an emulator or a checker, or with AddressSanitizer";
  }
  ChildProcess child({"/bin/sh", "-c", "ulimit -v 30000 && exec \"$0\"", program_under_test.path});
  constexpr std::size_t zeros = 256;  // times 64 KiB, 16 MiB
  const std::string leading_zeros(chunk, '0');
  for (std::size_t i = 0; i < zeros; ++i) {
    child.send(leading_zeros);
  }
  child.send("3 20\n");
  const ChildOutcome outcome = child.finish();
  const bool streams = program_under_test.standard_library != "libc++";
  EXPECT_EQ(outcome.output, dialogue_output(streams ? "-808182895" : "1"));
  EXPECT_EQ(outcome.error, streams ? "" : "power: read error: Cannot allocate memory\n");
  EXPECT_EQ(outcome.status, streams ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::string_view program_option = "--program=";
  const std::string_view launcher_option = "--launcher=";
  const std::string_view standard_library_option = "--standard-library=";
  for (const std::string_view argument :
       std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
    if (argument.starts_with(program_option)) {
      program_under_test.path = argument.substr(program_option.size());
    } else if (argument.starts_with(launcher_option)) {
      std::istringstream words{std::string(argument.substr(launcher_option.size()))};
      for (std::string word; words >> word;) {
        program_under_test.launcher.push_back(word);
      }
    } else if (argument == "--platform=windows") {
      program_under_test.windows = true;
    } else if (argument.starts_with(standard_library_option)) {
      program_under_test.standard_library = argument.substr(standard_library_option.size());
    } else if (argument == "--address-sanitizer") {
      program_under_test.address_sanitizer = true;
    } else {
      std::cerr << "dialogue_test: unknown argument " << argument << "\n";
      return 2;
    }
  }
  // Listing the tests, as CTest does to find them, needs no program.
  if (program_under_test.path.empty() && !GTEST_FLAG_GET(list_tests)) {
    std::cerr << "usage: dialogue_test --program=PATH [--launcher=WORDS] [--platform=windows]"
                 " [--standard-library=NAME] [--address-sanitizer] [GoogleTest flags]\n";
    return 2;
  }
  return RUN_ALL_TESTS();
}
