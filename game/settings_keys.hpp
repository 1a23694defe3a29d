/*
 * Names the settings keys as compile-time strings in two groups, told apart by the prefixes
 * "pages." and "ads.", and collects each group in an array so that code can walk it whole.
 */
#pragma once
#include <array>
#include <string_view>

// The keys of assets/settings.json that the game reads: every page it opens and every
// advertising identifier it passes on.
namespace game::settings {

// These constants hold keys, not the values stored under them, so the text must match the settings
// file exactly. They view string literals, which last for the whole program, so copies of them
// never dangle.
inline constexpr std::string_view kPrivacyPolicyJapanese = "pages.privacyPolicyJapanese";
inline constexpr std::string_view kPrivacyPolicyEnglish = "pages.privacyPolicyEnglish";
inline constexpr std::string_view kForumBoard = "pages.forumBoard";
inline constexpr std::string_view kVideo = "pages.video";
inline constexpr std::string_view kTwitter = "pages.twitter";
inline constexpr std::string_view kFacebook = "pages.facebook";
inline constexpr std::string_view kDeveloperPage = "pages.developerPage";
inline constexpr std::string_view kStorePage = "pages.storePage";

inline constexpr std::string_view kTopBanner = "ads.topBanner";
inline constexpr std::string_view kBottomBanner = "ads.bottomBanner";
inline constexpr std::string_view kResumeInterstitial = "ads.resumeInterstitial";
inline constexpr std::string_view kEndingInterstitial = "ads.endingInterstitial";
inline constexpr std::string_view kVideoMedia = "ads.videoMedia";
inline constexpr std::string_view kVideoZone = "ads.videoZone";

// Element type and length are deduced from the list, so adding a key needs no count changed. Each
// entry must be a string_view, since a bare literal among them would break the deduction.
inline constexpr std::array kPages{kPrivacyPolicyJapanese,
                                   kPrivacyPolicyEnglish,
                                   kForumBoard,
                                   kVideo,
                                   kTwitter,
                                   kFacebook,
                                   kDeveloperPage,
                                   kStorePage};
// A key declared above but left out of its list still compiles; code that walks the list just
// never meets it.
inline constexpr std::array kAdIdentifiers{kTopBanner,          kBottomBanner, kResumeInterstitial,
                                           kEndingInterstitial, kVideoMedia,   kVideoZone};

}  // namespace game::settings
