#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine
{
/// The persistent key-value preference store: ints, floats and strings by key, backed by SQLite (WAL) in
/// the save folder. Every write is committed at once and survives a crash of the process. A key has one
/// kind at a time; reading it as another kind gives the default (as reading a missing key does).
/// Main thread only. Used before Open (or after a failed Open) it keeps values in memory, with one warning.
class PreferenceStore
{
public:
    using Value = std::variant<int, float, std::string>;

    /// Opens (creating) the store at folder/prefs.sqlite3, closing any store open before. Returns false and
    /// logs an error when the folder cannot be made or the file cannot be opened for another reason than
    /// damage. A damaged store (no database, or failing its check) is moved aside to
    /// prefs.sqlite3.damaged-<date>, every key that still reads is copied into a fresh store, one warning
    /// is logged and Open succeeds.
    static bool Open(const std::filesystem::path& folder);

    /// What the last recovery of a damaged store did: where the old file went (empty when it could not be
    /// moved) and how many keys were kept.
    struct Recovery
    {
        std::filesystem::path movedTo;
        int keptKeys = 0;
    };
    static std::optional<Recovery> LastRecovery();
    /// True once after a recovery, so the game tells the player once.
    static bool TakeRecoveryNotice();
    /// Opens an in-memory store (tests, or when no save folder is usable).
    static void OpenInMemory();
    static void Close();
    static bool IsOpen();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Kept for callers written against stores that buffer; every write here is already durable.
    static void Save() {}

    /// The stored value of a key, whatever its kind.
    static std::optional<Value> GetRaw(std::string_view key);
    /// Every key with its value, ordered by key (for the headless dump).
    static std::vector<std::pair<std::string, Value>> All();
};
} // namespace engine
