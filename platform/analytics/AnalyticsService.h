#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace analytics {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };

// The analytics service the game reports to. Each event becomes one JSON object on its own
// line of `<data folder>/analytics.jsonl`, handed to the file by one write(2) of the whole
// line as the event is sent: a killed or crashed game keeps every event it sent and never
// leaves half a line. When a line would take the file past its limit, the file becomes
// `analytics.jsonl.1` (replacing the one before) and a fresh file starts, so the two files
// together never hold much more than twice the limit. The file is reopened when the data
// folder changes. When it cannot be written, one warning is logged and events are dropped
// until the folder changes; play never stops for analytics. Safe to call from any thread;
// formatting an event does not allocate once warmed up.
class AnalyticsService {
  public:
    // A run writes about 55 bytes (its score, now and then a runs milestone): a file of a
    // mebibyte holds nearly twenty thousand runs, far more than anyone reads back, while a
    // lifetime of play stays within two such files.
    static constexpr std::uint64_t kFileLimitBytes = 1024 * 1024;
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kPreviousFileName = "analytics.jsonl.1";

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

    // Every event is in the file once sent; Flush also makes them durable against a power
    // cut, which the program asks for once, at exit.
    static void Flush();
    static void Close();

    // The size past which the file is rotated; kFileLimitBytes unless changed (tests make
    // it small). A single line longer than the limit still gets a file of its own.
    static void SetFileLimit(std::uint64_t bytes);

    // The file of the current data folder, and the one it last rotated into.
    static std::filesystem::path FilePath();
    static std::filesystem::path PreviousFilePath();
    // The whole lines of `file` that hold a JSON object, in order: a fragment that a power
    // cut or a full disk left behind is skipped. None when the file is missing.
    static std::vector<std::string> ReadLines(const std::filesystem::path& file);
    // ReadLines of the current file.
    static std::vector<std::string> ReadBack();

    static std::string_view StatusName(ProgressionStatus status);
    static std::string_view FlowName(ResourceFlow flow);
};

}  // namespace analytics
