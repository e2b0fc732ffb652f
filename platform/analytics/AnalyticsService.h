#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace analytics {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };

// The analytics service the game reports to. Each event becomes one JSON object on its own
// line of `<data folder>/analytics.jsonl`, appended through a buffer that is flushed when it
// fills, on progression events (rare and worth keeping), on Flush/Close and at exit. The
// file is reopened when the data folder changes. When it cannot be written, one warning is
// logged and events are dropped until the folder changes; play never stops for analytics.
// Safe to call from any thread; formatting an event does not allocate once warmed up.
class AnalyticsService {
  public:
    AnalyticsService() = delete;

    // {"kind":"design","id":"RunsPlayed:1"}
    static void DesignEvent(std::string_view id);
    // {"kind":"design","id":"Score:10","value":12}. A value that is not a finite number is
    // left out, with a warning.
    static void DesignEvent(std::string_view id, float value);

    // {"kind":"progression","status":"Start","p1":"Tutorial"}
    static void ProgressionEvent(ProgressionStatus status, std::string_view progression1);
    // {"kind":"progression","status":"Fail","p1":"Tutorial","p2":"3"}
    static void ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                 std::string_view progression2);

    // {"kind":"resource","flow":"Source","currency":"currency","amount":5,"itemType":"pickup",
    // "itemId":"currencyPickup"}. A non-finite amount is written as 0, with a warning.
    static void ResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                              std::string_view itemType, std::string_view itemId);

    static void Flush();
    static void Close();

    // The file of the current data folder.
    static std::filesystem::path FilePath();
    // Flushes, then every line of the current file (none when it is missing).
    static std::vector<std::string> ReadBack();

    static std::string_view StatusName(ProgressionStatus status);
    static std::string_view FlowName(ResourceFlow flow);
};

}  // namespace analytics
