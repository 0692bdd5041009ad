#pragma once
// Puts every desktop stand-in of plugins/ that the engine reaches by Java class name into
// engine::NativePlugins: the Firebase Analytics and Remote Config plug-ins, attribution,
// Facebook, crash reporting, the native utilities, the privacy popup and the house-ad web
// views (banner, interstitial, rewarded). Each class gets the process's one stand-in (FirebaseAnalytics::Shared() …), so
// calling this again, even after NativePlugins::Clear(), registers the same objects and keeps
// what they recorded.
// A test that wants a scripted double registers it after this call.
//
// The haptics plug-in is not among them: the game calls it directly (MMVibrationManager), as
// it calls the original plug-in's C# class, not through the Java bridge.
//
// Threads: any; the app calls it before the game starts, test fixtures in their set-up.
namespace plugins {

void RegisterDesktopPlugins();

}  // namespace plugins
