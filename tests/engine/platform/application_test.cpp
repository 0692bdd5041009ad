/*
 * Checks how Application picks its folders and its locale from explicit settings, environment
 * variables and built-in defaults. The path tests set variables, call Configure and then read the
 * getters, and they configure again after a change. The locale tests call no Configure: the
 * getters must follow the variables as they change, unless a test override is set. Environment and
 * Application settings are shared by the whole process, so the fixtures start from known variables
 * and the locale fixture clears its override.
 */
#include "engine/platform/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/engine/platform/scoped_env.h"
#include "tests/engine/platform/scoped_temp_dir.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using platform_test::ScopedEnv;
using platform_test::ScopedTempDir;

// Every test points HOME and the XDG folders into its own temp folder, so a default that is
// computed wrongly lands there and not in the developer's home.
class ApplicationPathsTest : public ::testing::Test {
 protected:
  // Must stay the first member: members are initialised in declaration order and home needs dir.
  // Destruction runs in reverse, so the environment guards go before the folder.
  ScopedTempDir dir;
  ScopedEnv home{"HOME", dir / "home"};
  ScopedEnv xdgData{"XDG_DATA_HOME", std::nullopt};
  ScopedEnv xdgCache{"XDG_CACHE_HOME", std::nullopt};
  // The quoted name is the environment variable; the bare MARUDO_PACKAGED_DIR used further down is
  // a value fixed at build time.
  ScopedEnv packaged{"MARUDO_PACKAGED_DIR", std::nullopt};
};

TEST_F(ApplicationPathsTest, DefaultsUseTheXdgFoldersAndCreateThem) {
  xdgData.Set(dir / "data");
  xdgCache.Set(dir / "cache");
  Application::Configure({});
  EXPECT_EQ(Application::persistentDataPath(), dir / "data/StudioPennow/Marudo3D");
  EXPECT_EQ(Application::temporaryCachePath(), dir / "cache/StudioPennow/Marudo3D");
  EXPECT_TRUE(fs::is_directory(Application::persistentDataPath()));
  EXPECT_TRUE(fs::is_directory(Application::temporaryCachePath()));
  // The fixture puts this path into HOME without creating it, so its existence would mean that a
  // default had been used.
  EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST_F(ApplicationPathsTest, DefaultsFallBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
  // An empty or relative value must count as unset, so the three rounds expect the same folders
  // under HOME.
  for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>(""),
                                                   std::optional<std::string>("relative/folder")}) {
    xdgData.Set(value);
    xdgCache.Set(value);
    Application::Configure({});
    EXPECT_EQ(Application::persistentDataPath(), dir / "home/.local/share/StudioPennow/Marudo3D")
        << value.value_or("(unset)");
    EXPECT_EQ(Application::temporaryCachePath(), dir / "home/.cache/StudioPennow/Marudo3D")
        << value.value_or("(unset)");
  }
  // A relative value taken at its word would have been created under the working directory.
  EXPECT_FALSE(fs::exists("relative/folder"));
}

TEST_F(ApplicationPathsTest, AnExplicitDataFolderKeepsTheCacheInsideIt) {
  xdgData.Set(dir / "data");
  xdgCache.Set(dir / "cache");
  // The cache follows the explicit data folder even though XDG_CACHE_HOME is set, so one setting
  // moves both.
  Application::Configure({.persistentDataPath = dir / "bot"});
  EXPECT_EQ(Application::persistentDataPath(), dir / "bot");
  EXPECT_EQ(Application::temporaryCachePath(), dir / "bot/Cache");
  EXPECT_TRUE(fs::is_directory(dir / "bot/Cache"));
  // The default folders must not be created as a side effect either.
  EXPECT_FALSE(fs::exists(dir / "data"));
  EXPECT_FALSE(fs::exists(dir / "cache"));
  EXPECT_FALSE(fs::exists(dir / "home"));

  // An explicit cache folder in turn beats the nested default.
  Application::Configure({.persistentDataPath = dir / "bot", .temporaryCachePath = dir / "elsewhere"});
  EXPECT_EQ(Application::temporaryCachePath(), dir / "elsewhere");
}

TEST_F(ApplicationPathsTest, PackagedFolderPrefersSettingThenEnvironmentThenTheBuild) {
  // Set while a packaged folder is also given below, so the first check proves that the setting
  // wins. The later calls take away one source at a time.
  packaged.Set(dir / "from-env");
  Application::Configure({.persistentDataPath = dir / "p", .packagedFilesPath = dir / "given"});
  EXPECT_EQ(Application::packagedFilesPath(), dir / "given");
  EXPECT_EQ(Application::dataPath(), dir / "given");
  EXPECT_EQ(Application::streamingAssetsPath(), dir / "given/StreamingAssets");

  Application::Configure({.persistentDataPath = dir / "p"});
  EXPECT_EQ(Application::packagedFilesPath(), dir / "from-env");

  packaged.Set(std::nullopt);
  Application::Configure({.persistentDataPath = dir / "p"});
  // On Linux this link names the running executable, so the lookup starts from the binary's folder
  // and not from the working directory.
  const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "packaged";
  // A packaged folder beside the executable comes before the build's path. The test repeats that
  // choice, so it holds whether or not the folder exists.
  EXPECT_EQ(Application::packagedFilesPath(), fs::is_directory(beside) ? beside.string() : MARUDO_PACKAGED_DIR);
  EXPECT_TRUE(fs::path(Application::packagedFilesPath()).is_absolute());
}

TEST_F(ApplicationPathsTest, AFolderThatCannotBeCreatedIsLoggedNotThrown) {
  // A regular file cannot have children, so creating file/data fails whatever the user's
  // permissions. The temporary stream closes at the end of this statement, before Configure runs.
  std::ofstream(dir / "file") << "a file where a folder should go";
  testsupport::LogCapture log;
  EXPECT_NO_THROW(Application::Configure({.persistentDataPath = dir / "file/data", .batchMode = true}));
  // The requested path is still reported although it could not be created.
  EXPECT_EQ(Application::persistentDataPath(), dir / "file/data");
  EXPECT_TRUE(Application::isBatchMode());
  const auto errors = log.Messages(LogType::Error);
  // Asserted because errors[0] is read next.
  ASSERT_EQ(errors.size(), 2u);  // the data folder and the cache inside it
  EXPECT_NE(errors[0].find(dir / "file/data"), std::string::npos) << errors[0];
}

class ApplicationLocaleTest : public ::testing::Test {
 protected:
  // The override belongs to Application and not to the fixture, so it would otherwise outlive the
  // test.
  void TearDown() override { Application::SetSystemLocaleForTests("", ""); }

  // All four start unset, so the locale of the machine running the tests cannot leak in.
  ScopedEnv language{"LANGUAGE", std::nullopt};
  ScopedEnv all{"LC_ALL", std::nullopt};
  ScopedEnv messages{"LC_MESSAGES", std::nullopt};
  ScopedEnv lang{"LANG", std::nullopt};
};

TEST_F(ApplicationLocaleTest, LocaleVariablesAreParsedInPriorityOrder) {
  using Env = std::optional<std::string>;
  struct Case {
    // The fields stand in order of priority, highest first.
    Env language, all, messages, lang;
    std::string expectedLanguage, expectedCountry;
    SystemLanguage expected;
  };
  // Kept apart from "" because both occur in the table; either one passes the choice on to the
  // next variable.
  const Env unset;
  // The encoding after a dot and the modifier after @ are dropped, so sr_RS@latin gives sr and RS.
  // LANGUAGE may list several locales and the first is used: fr_CA:en_US gives fr and CA. C and
  // POSIX name no language, so the search goes on: POSIX, C, nb_NO.UTF-8 ends at nb and NO.
  const Case cases[] = {
      {unset, unset, unset, "ko_KR.UTF-8", "ko", "KR", SystemLanguage::Korean},
      {unset, unset, unset, "zh_TW", "zh", "TW", SystemLanguage::ChineseTraditional},
      {unset, unset, unset, "zh_CN.GB18030", "zh", "CN", SystemLanguage::ChineseSimplified},
      {unset, unset, unset, "C", "", "", SystemLanguage::Unknown},
      {unset, unset, unset, "C.UTF-8", "", "", SystemLanguage::Unknown},
      {unset, unset, unset, "POSIX", "", "", SystemLanguage::Unknown},
      {unset, unset, unset, "en", "en", "", SystemLanguage::English},
      {unset, unset, unset, "pt_BR.utf8", "pt", "BR", SystemLanguage::Portuguese},
      {unset, unset, unset, "", "", "", SystemLanguage::Unknown},
      {unset, unset, unset, unset, "", "", SystemLanguage::Unknown},
      {unset, unset, unset, "sr_RS@latin", "sr", "RS", SystemLanguage::SerboCroatian},
      {unset, unset, unset, "es_419.UTF-8", "es", "419", SystemLanguage::Spanish},
      {"fr_CA:en_US", "de_DE.UTF-8", "it_IT", "ja_JP", "fr", "CA", SystemLanguage::French},
      {"", "de_DE.UTF-8", "it_IT", "ja_JP", "de", "DE", SystemLanguage::German},
      {unset, "C", "it_IT", "ja_JP", "it", "IT", SystemLanguage::Italian},
      {unset, "POSIX", "C", "nb_NO.UTF-8", "nb", "NO", SystemLanguage::Norwegian},
  };
  for (const auto& c : cases) {
    // Each round sets all four variables, so nothing carries over from the row before.
    language.Set(c.language);
    all.Set(c.all);
    messages.Set(c.messages);
    lang.Set(c.lang);
    const std::string label = c.language.value_or("-") + " " + c.all.value_or("-") + " " +
                              c.messages.value_or("-") + " " + c.lang.value_or("-");
    EXPECT_EQ(Application::systemLocaleLanguage(), c.expectedLanguage) << label;
    EXPECT_EQ(Application::systemLocaleCountry(), c.expectedCountry) << label;
    EXPECT_EQ(Application::systemLanguage(), c.expected) << label;
  }
}

TEST_F(ApplicationLocaleTest, TestOverrideWinsUntilCleared) {
  lang.Set("en_US.UTF-8");
  // Given in the wrong case on purpose: the language must come back in lower case and the country
  // in upper case.
  Application::SetSystemLocaleForTests("ZH", "tw");
  EXPECT_EQ(Application::systemLocaleLanguage(), "zh");
  EXPECT_EQ(Application::systemLocaleCountry(), "TW");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseTraditional);

  // A pair of empty strings removes the override, and LANG, still en_US.UTF-8, shows through
  // again.
  Application::SetSystemLocaleForTests("", "");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
  EXPECT_EQ(Application::systemLocaleCountry(), "US");
}

}  // namespace
}  // namespace engine
