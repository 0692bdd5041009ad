/*
 * Checks whom the localisation service tells about a language change, how often and in which
 * order. All observers, and in one test the event too, write into one journal, so a single
 * comparison fixes both the calls and their order. The fixture owns the observers, while the
 * service is handed plain pointers to them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/localization/i_language_change_observer.h"
#include "framework/localization/localization_service.h"
#include "tests/framework/localization/localization_fixture.h"

namespace fwtest::localization {
namespace {

using Velmora::Localization::ILanguage;
using Velmora::Localization::ILanguageChangeObserver;
using Velmora::Localization::LanguagePtr;
using Velmora::Localization::LocalizationService;

// Writes each call into the shared journal under its own tag. It holds the journal by reference,
// so the journal has to outlive it.
class Observer final : public ILanguageChangeObserver {
 public:
  explicit Observer(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void OnRegisteredToLanguageChanges() override { journal_.push_back(tag_ + " registered"); }
  void OnUnregisteredFromLanguageChanges() override { journal_.push_back(tag_ + " unregistered"); }
  void OnLanguageChanged(const std::shared_ptr<const ILanguage>& language) override {
    journal_.push_back(tag_ + " " + language->Name());
    // Runs after the entry is written, so a test can change the registrations in the middle of a
    // notification and the journal still shows who was told first.
    if (onChange) onChange();
  }
  std::function<void()> onChange;

 private:
  std::vector<std::string>& journal_;
  std::string tag_;
};

class LanguageObserversTest : public LocalizationFixture {
 protected:
  void SetUp() override {
    LocalizationFixture::SetUp();
    WriteNode({{"languages", Languages({"English", "Korean", "Japanese"})}});
    service_ = &Start();
  }
  LocalizationService& service() { return *service_; }
  // Outlive the service's stop in TearDown, which tells every observer still registered.
  Observer& MakeObserver(std::string tag) {
    // Each observer has its own allocation, so references returned here and pointers given to the
    // service stay valid when the vector grows.
    return *observers_.emplace_back(std::make_unique<Observer>(journal, std::move(tag)));
  }
  // Declared before observers_ and therefore destroyed after it, which keeps the observers'
  // reference valid to the end.
  std::vector<std::string> journal;

 private:
  LocalizationService* service_ = nullptr;
  std::vector<std::unique_ptr<Observer>> observers_;
};

TEST_F(LanguageObserversTest, ObserversAreToldOncePerChangeAndNotAfterRemoval) {
  Observer& a = MakeObserver("a");
  Observer& b = MakeObserver("b");
  service().RegisterILanguageChangeObserver(&a);
  service().RegisterILanguageChangeObserver(&b);
  // A second registration is confirmed to the observer again but adds no second notification: "a
  // Korean" appears once.
  service().RegisterILanguageChangeObserver(&a);

  service().SetActiveLanguage("Korean");
  // Korean is already active, so this call leaves no entry in the journal.
  service().SetActiveLanguage("Korean");
  service().UnregisterILanguageChangeObserver(&a);
  service().SetActiveLanguage("Japanese");

  EXPECT_EQ(journal, (std::vector<std::string>{"a registered", "b registered", "a registered", "a Korean", "b Korean",
                                               "a unregistered", "b Japanese"}));
}

TEST_F(LanguageObserversTest, TheEventFollowsTheObserversWithTheNewLanguage) {
  Observer& a = MakeObserver("a");
  service().RegisterILanguageChangeObserver(&a);
  // The event is a separate channel beside the registered observers, and its entry has to come
  // after theirs.
  service().LanguageChanged().Add([this](const LanguagePtr& language) { journal.push_back("event " + language->Name()); });

  service().SetActiveLanguage("Japanese");

  EXPECT_EQ(journal, (std::vector<std::string>{"a registered", "a Japanese", "event Japanese"}));
}

TEST_F(LanguageObserversTest, AnObserverRemovedDuringTheWalkIsNotCalledAfterwards) {
  Observer& first = MakeObserver("first");
  Observer& second = MakeObserver("second");
  // The second observer is removed while the first is being told, before its own turn. Its
  // "unregistered" entry then stands where "second Korean" would have been, so the service has to
  // cope with its list changing during the walk.
  first.onChange = [&] { service().UnregisterILanguageChangeObserver(&second); };
  service().RegisterILanguageChangeObserver(&first);
  service().RegisterILanguageChangeObserver(&second);

  service().SetActiveLanguage("Korean");

  EXPECT_EQ(journal, (std::vector<std::string>{"first registered", "second registered", "first Korean",
                                               "second unregistered"}));
}

TEST_F(LanguageObserversTest, StoppingTheServiceUnregistersEveryObserver) {
  Observer& a = MakeObserver("a");
  service().RegisterILanguageChangeObserver(&a);

  // Stopped here so that the journal can be read while it still exists. TearDown calls Stop()
  // again, which therefore has to bear a second call.
  Stop();

  EXPECT_EQ(journal, (std::vector<std::string>{"a registered", "a unregistered"}));
}

}  // namespace
}  // namespace fwtest::localization
