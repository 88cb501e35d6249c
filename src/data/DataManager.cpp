/*
 * Supplies the untemplated half of reading a record: fetching text from a resource or a disk file,
 * then turning it into a JSON object. ReadObject and ReadObjectFromFile call a loader first and
 * Parse next, which goes through ParseRoot before any field is read.
 */
#include "data/DataManager.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <iterator>

DataManager& DataManager::GetInstance()
{
    static DataManager instance;
    return instance;
}

bool DataManager::LoadResourceText(std::string_view path, std::string& text)
{
    // Resources logs the missing path itself.
    std::shared_ptr<engine::TextAsset> asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) return false;
    text = asset->text;
    return true;
}

bool DataManager::LoadFileText(const std::filesystem::path& file, std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        engine::Log::Error(file.string() + ": cannot open the file");
        return false;
    }
    // Stream iterators stop the same way at the end of the file and on a read error, hence the
    // bad() test afterwards.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        engine::Log::Error(file.string() + ": cannot read the file");
        return false;
    }
    // Drops a UTF-8 byte order mark, three bytes, so the text starts with the JSON itself.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return true;
}

bool DataManager::ParseRoot(std::string_view text, ContentReport& report, engine::Json& root)
{
    std::optional<engine::Json> parsed = engine::ParseJson(text, report.source);
    if (!parsed)
    {
        // The parser has logged the line and column; keep that text for callers that list problems.
        ++report.errorCount;
        // Takes the newest log entry as the parser's message, so nothing may be logged between
        // ParseJson and this line.
        const auto& entries = engine::Log::Entries();
        report.errors.push_back(entries.empty() ? report.source + ": not readable as JSON"
                                                : entries.back().text);
        return false;
    }
    if (!parsed->is_object())
    {
        report.Error("",
                     std::string("the text must be one JSON object, found ") + engine::JsonTypeName(*parsed));
        return false;
    }
    // Reached only with an object; on both failures root keeps what the caller passed in.
    root = std::move(*parsed);
    return true;
}
