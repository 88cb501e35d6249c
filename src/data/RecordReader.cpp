/*
 * Collects faults and unknown keys while JSON objects are read into records, with nested readers
 * and their parent all writing into one ContentReport.
 */
#include "data/RecordReader.h"

#include "engine/core/Log.h"

void ContentReport::Error(const std::string& where, const std::string& what)
{
    ++errorCount;
    std::string text = source + ": " + (where.empty() ? std::string("(root)") : where) + ": " + what;
    if (isLogging) engine::Log::Error(text);
    errors.push_back(std::move(text));
}

RecordReader::RecordReader(const engine::Json& object, std::string where, ContentReport& report)
    : object_(object), where_(std::move(where)), report_(report)
{
}

// Unknown keys can be settled only here: the set of keys asked for is complete once the record's
// Read has returned.
RecordReader::~RecordReader()
{
    if (!object_.is_object()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!seenKeys_.contains(it.key())) report_.unknownKeys.push_back(Place(it.key().c_str()));
}

const engine::Json* RecordReader::Member(const char* key)
{
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

std::string RecordReader::Place(const char* key) const
{
    return where_.empty() ? key : where_ + "." + key;
}
