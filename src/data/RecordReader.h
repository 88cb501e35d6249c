#pragma once

#include "engine/json/Json.h"

#include <concepts>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// What went wrong while reading one content file: every fault is logged as it is found and counted here,
/// so the caller can refuse half-read data. Keys that no field bears are only collected (the game ignores
/// them; the content checker reports them, since they are usually misspelt field names).
struct ContentReport
{
    std::string source;                   // the file or resource read, named in every message
    int errorCount = 0;                   // faults that left a field at its default
    std::vector<std::string> unknownKeys; // "table[row].key" of keys no field bears
    bool isLogging = true;                // the checker collects silently and prints its own list
    std::vector<std::string> errors;      // the messages, in the order found

    void Error(const std::string& where, const std::string& what);
};

/// Reads the fields of one JSON object into a record, naming the record's place ("levelDatas[3]") in every
/// fault. A record type takes part by declaring `void Read(RecordReader& r)` listing its fields.
class RecordReader
{
public:
    RecordReader(const engine::Json& object, std::string where, ContentReport& report);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    /// Fills out from the member named key. An absent key or null keeps the default; a value of the wrong
    /// type keeps the default and is reported.
    template <class T> void Field(const char* key, T& out)
    {
        seenKeys_.insert(key);
        const engine::Json* value = Member(key);
        if (!value) return;
        ReadInto(*value, Place(key), out);
    }

    /// Marks a key as known although no field reads it.
    void Ignore(const char* key) { seenKeys_.insert(key); }

    const std::string& where() const { return where_; }

private:
    template <class T> static constexpr bool IsRecord = requires(T t, RecordReader& r) { t.Read(r); };

    template <class T> void ReadInto(const engine::Json& value, const std::string& place, T& out)
    {
        if constexpr (IsRecord<T>)
        {
            if (!value.is_object())
            {
                report_.Error(place, std::string("expected an object, found ") + engine::JsonTypeName(value));
                return;
            }
            T record{};
            {
                RecordReader inner(value, place, report_);
                record.Read(inner);
            }
            out = std::move(record);
        }
        else if constexpr (IsRecordVector<T>::value)
        {
            if (!value.is_array())
            {
                report_.Error(place, std::string("expected an array, found ") + engine::JsonTypeName(value));
                return;
            }
            T items;
            items.reserve(value.size());
            for (size_t i = 0; i < value.size(); ++i)
            {
                typename T::value_type item{};
                ReadInto(value[i], place + "[" + std::to_string(i) + "]", item);
                items.push_back(std::move(item));
            }
            out = std::move(items);
        }
        else
        {
            std::string error;
            if (!engine::ReadValue(value, out, error)) report_.Error(place, error);
        }
    }

    template <class T> struct IsRecordVector : std::false_type
    {
    };
    template <class T> struct IsRecordVector<std::vector<T>> : std::bool_constant<IsRecord<T>>
    {
    };

    const engine::Json* Member(const char* key);
    std::string Place(const char* key) const;

    const engine::Json& object_;
    std::string where_;
    ContentReport& report_;
    std::set<std::string, std::less<>> seenKeys_;
};
