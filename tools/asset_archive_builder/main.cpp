// asset_archive_builder FOLDER OUTPUT.zip [--name NAME]
// Packs every file under FOLDER into an asset archive the game loads with its asset service.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/archive/asset_archive_writer.h"

namespace {

// Goes to stdout when help was asked for and to stderr after a usage error, so piped output stays
// free of errors.
void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: asset_archive_builder FOLDER OUTPUT.zip [--name NAME]\n"
               "  Packs every file under FOLDER into the asset archive OUTPUT.zip, named by its path\n"
               "  inside FOLDER. The archive is found in the game by NAME (default: OUTPUT's file\n"
               "  name without .zip). Symbolic links are left out.\n");
}

}  // namespace

// Exits with 0 on success or help, 1 when the archive could not be built, and 2 when the command
// line is wrong.
int main(int argc, char** argv) {
  std::vector<std::string> positional;
  std::string name;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    if (argument == "--name") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "asset_archive_builder: --name needs a value\n");
        PrintUsage(stderr);
        return 2;
      }
      // Steps over the value so that the loop does not take it for a folder or output path. If
      // --name is given twice, the last one wins.
      name = argv[++i];
      continue;
    }
    // Only a double dash marks an unknown option; other arguments, including ones with a single
    // dash, count as paths.
    if (argument.starts_with("--")) {
      std::fprintf(stderr, "asset_archive_builder: unknown option %s\n", argument.c_str());
      PrintUsage(stderr);
      return 2;
    }
    positional.push_back(argument);
  }
  if (positional.size() != 2) {
    PrintUsage(stderr);
    return 2;
  }

  // An empty name means none was given, so the name finally used is read from the result when it
  // is printed below.
  const engine::AssetArchiveBuildResult result =
      engine::AssetArchiveWriter::BuildFromFolder(positional[0], positional[1], name);
  // Listed before the outcome is checked, so the links left out are shown even when the build
  // failed.
  for (const std::string& skipped : result.skipped) {
    std::fprintf(stderr, "asset_archive_builder: left out the symbolic link %s\n", skipped.c_str());
  }
  if (!result.ok) {
    std::fprintf(stderr, "asset_archive_builder: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("asset_archive_builder: wrote %zu assets to %s as archive \"%s\"\n", result.assetNames.size(),
              positional[1].c_str(), result.name.c_str());
  return 0;
}
