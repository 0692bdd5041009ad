// Compares the formatter with the C# peer on a sample of a fuzz corpus, offline: each sampled
// input is formatted by both, accepted formats and errors alike.
//
// Usage: composite_format_peer_sample CORPUS_FOLDER... [--max N] [--differences FILE]
// N defaults to 4000; FILE receives the differing cases as a case file, to study them with
// the comparison test (MARUDO_FORMAT_PEER_CASES=FILE framework_tests --gtest_filter=FormatPeer*).
// Exit status 0 when every sampled case agrees, 1 when some differ, 2 on a usage error.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/framework/format_peer/format_case.h"
#include "tests/framework/format_peer/format_peer_process.h"
#include "tests/fuzz/composite_format/composite_format_fuzz_case.h"

namespace {

// Outputs beyond this are huge paddings: nothing the comparison learns from.
constexpr std::size_t kLongestCompared = 64 * 1024;

// The format as a case line the peer reads back unchanged: tabs and line breaks (its line
// syntax), bytes that are not UTF-8 and a leading byte-order mark become '?'.
std::string ReadableByPeer(std::string_view text) {
  std::string readable;
  readable.reserve(text.size());
  std::size_t i = 0;
  if (text.starts_with("\xEF\xBB\xBF")) {
    readable += '?';
    i = 3;
  }
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    std::uint32_t codePoint = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2;
      codePoint = lead & 0x1F;
    }
    bool valid = lead < 0x80 || length > 1;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
      valid = (next & 0xC0) == 0x80;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    valid = valid && !(length == 3 && codePoint < 0x800) && !(length == 4 && codePoint < 0x10000) &&
            !(codePoint >= 0xD800 && codePoint <= 0xDFFF) && codePoint <= 0x10FFFF;
    if (!valid) {
      readable += '?';
      ++i;
    } else if (lead == '\t' || lead == '\n' || lead == '\r') {
      readable += '?';
      ++i;
    } else {
      readable.append(text, i, length);
      i += length;
    }
  }
  return readable;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> folders;
  std::size_t maximum = 4000;
  std::string differencesFile;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--max" && i + 1 < argc) {
      maximum = static_cast<std::size_t>(std::strtoull(argv[++i], nullptr, 10));
    } else if (argument == "--differences" && i + 1 < argc) {
      differencesFile = argv[++i];
    } else {
      folders.emplace_back(argument);
    }
  }
  const std::string mono = MARUDO_FORMAT_PEER_MONO;
  const std::string program = MARUDO_FORMAT_PEER_PROGRAM;
  if (folders.empty() || maximum == 0 || mono.empty() || program.empty()) {
    std::cerr << "usage: composite_format_peer_sample CORPUS_FOLDER... [--max N] "
                 "[--differences FILE]\n"
                 "(needs Mono when the build was configured: scripts/setup.sh)\n";
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& folder : folders) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());

  std::vector<format_peer::FormatCase> compared;
  std::vector<format_peer::Answer> ours;
  std::size_t adjusted = 0;
  std::size_t skipped = 0;
  for (const auto& path : files) {
    format_peer::FormatCase formatCase = composite_format_fuzz::CaseFromInput(ReadFile(path));
    std::string peerFormat = ReadableByPeer(formatCase.format);
    if (peerFormat != formatCase.format) ++adjusted;
    formatCase.format = std::move(peerFormat);
    format_peer::Answer answer = format_peer::FormatWithProject(formatCase);
    if (answer.result.size() > kLongestCompared) {
      ++skipped;
      continue;
    }
    compared.push_back(std::move(formatCase));
    ours.push_back(std::move(answer));
  }
  // An evenly spaced sample keeps the peer run short on a large corpus.
  std::vector<format_peer::FormatCase> sample;
  std::vector<format_peer::Answer> sampleOurs;
  const std::size_t step = std::max<std::size_t>(1, (compared.size() + maximum - 1) / maximum);
  for (std::size_t i = 0; i < compared.size(); i += step) {
    sample.push_back(compared[i]);
    sampleOurs.push_back(ours[i]);
  }
  const std::vector<format_peer::Answer> peer = format_peer::RunPeer(mono, program, sample);

  std::size_t acceptedAgreeing = 0;
  std::size_t rejectedAgreeing = 0;
  std::size_t peerFaults = 0;
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    if (sampleOurs[i].result != peer[i].result) {
      if (format_peer::FormatWithMonoShortFault(sample[i]).result == peer[i].result) {
        ++peerFaults;
      } else {
        differing.push_back(i);
      }
    } else if (sampleOurs[i].result.starts_with("=")) {
      ++acceptedAgreeing;
    } else {
      ++rejectedAgreeing;
    }
  }
  std::cout << files.size() << " corpus inputs (" << adjusted
            << " with bytes the peer cannot read replaced by '?', " << skipped
            << " with outputs too long to compare), " << sample.size()
            << " compared: " << acceptedAgreeing << " accepted and " << rejectedAgreeing
            << " rejected alike, " << peerFaults << " differ by Mono's short-as-unsigned fault, "
            << differing.size() << " differ otherwise\n";
  for (std::size_t k = 0; k < differing.size() && k < 40; ++k) {
    const std::size_t i = differing[k];
    std::cout << "  [" << sample[i].Line() << "]\n    ours: " << sampleOurs[i].result.substr(0, 200)
              << "\n    peer: " << peer[i].result.substr(0, 200) << "\n";
  }
  if (!differencesFile.empty()) {
    std::ofstream file(differencesFile, std::ios::binary);
    for (const std::size_t i : differing) file << sample[i].Line() << '\n';
  }
  return differing.empty() ? 0 : 1;
}
