#pragma once

#include "data/RecordReader.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

/// Reads content text resources into records. Bad content never throws: a missing resource, text that is
/// not JSON, a root that is not an object or a field of the wrong type is logged with the file and the
/// place of the fault, and the read gives nothing.
class DataManager
{
public:
    static DataManager& GetInstance();

    /// The text resource at filename ("data/game_data"), parsed into a new record of type T.
    template <class T> std::shared_ptr<T> ReadObject(std::string_view filename)
    {
        std::string text;
        if (!LoadResourceText(filename, text)) return nullptr;
        return ParseOrNothing<T>(text, filename);
    }

    /// As ReadObject, from a file on disk (a data file given on the command line).
    template <class T> std::shared_ptr<T> ReadObjectFromFile(const std::filesystem::path& file)
    {
        std::string text;
        if (!LoadFileText(file, text)) return nullptr;
        return ParseOrNothing<T>(text, file.string());
    }

    /// Parses text into a new record, reporting every fault in report (named by report.source). Gives the
    /// record whenever the text is a JSON object, even if some fields were refused (see report.errorCount);
    /// nothing when the text is not JSON or its root is not an object.
    template <class T> static std::shared_ptr<T> Parse(std::string_view text, ContentReport& report)
    {
        engine::Json root;
        if (!ParseRoot(text, report, root)) return nullptr;
        auto record = std::make_shared<T>();
        {
            RecordReader reader(root, "", report);
            record->Read(reader);
        }
        return record;
    }

    static bool LoadResourceText(std::string_view path, std::string& text);
    static bool LoadFileText(const std::filesystem::path& file, std::string& text);

private:
    DataManager() = default;

    template <class T>
    static std::shared_ptr<T> ParseOrNothing(std::string_view text, std::string_view source)
    {
        ContentReport report;
        report.source = std::string(source);
        auto record = Parse<T>(text, report);
        if (record && report.errorCount > 0)
        {
            engine::Log::Error(report.source + ": " + std::to_string(report.errorCount) +
                               " content error(s); the data is not used");
            return nullptr;
        }
        return record;
    }

    static bool ParseRoot(std::string_view text, ContentReport& report, engine::Json& root);
};
