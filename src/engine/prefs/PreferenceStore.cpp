#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <system_error>

namespace engine
{
namespace
{
// Stored in the kind column; the numbers are part of the file format.
enum class Kind : int
{
    Int = 0,
    Float = 1,
    String = 2
};

// No declared type on value: each row keeps the storage class it was written with (an int stays an
// integer, a float an IEEE double, a string text), and nothing is converted on the way in or out.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs ("
                                "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

struct PrefsState
{
    sqlite3* db = nullptr;
    std::string name; // the file, or ":memory:"
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* all = nullptr;
    // What each key read or wrote last holds (nullopt: no such key). The store belongs to this process,
    // and the game reads some keys every frame; a read of SQLite costs a transaction and its locks.
    std::map<std::string, std::optional<PreferenceStore::Value>, std::less<>> known;

    ~PrefsState() { CloseDb(); }

    void CloseDb()
    {
        for (sqlite3_stmt** s : {&get, &set, &has, &remove, &removeAll, &all})
        {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
        name.clear();
        known.clear();
    }
};

PrefsState& State()
{
    static PrefsState state;
    return state;
}

std::string ErrorText(sqlite3* db)
{
    return db ? sqlite3_errmsg(db) : "out of memory";
}

/// Runs a statement that may return one text row (a pragma) and gives that text.
bool ExecPragma(sqlite3* db, const char* sql, std::string* result)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && result)
    {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *result = text ? reinterpret_cast<const char*>(text) : "";
    }
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

/// Why the last OpenDb failed, and whether SQLite called the file damaged (corrupt, no database, or a
/// file format it cannot read).
struct OpenFault
{
    std::string text;
    bool isDamage = false;
};

bool IsDamage(int rc, const std::string& message)
{
    // An unknown schema format comes back as a plain error with this message, before any page is read.
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_FORMAT ||
           message.find("unsupported file format") != std::string::npos;
}

/// Opens name (a file, or ":memory:") and prepares every statement. Returns false on failure, logging it
/// unless the caller takes the fault to handle itself.
bool OpenDb(const std::string& name, OpenFault* fault = nullptr)
{
    PrefsState& s = State();
    s.CloseDb();
    auto fail = [&](const std::string& what)
    {
        int code = s.db ? sqlite3_extended_errcode(s.db) : SQLITE_NOMEM;
        std::string text = what + ": " + ErrorText(s.db);
        // A database whose "prefs" is not the store's table (other columns, a view) is no save of ours
        // either: the file opened and was read, so it is damaged rather than out of reach.
        bool isForeign = (what == "table" || what == "prepare") && (code & 0xff) == SQLITE_ERROR;
        if (fault)
            *fault = {text, isForeign || IsDamage(code, text)};
        else
            Log::Error("PreferenceStore: cannot open the preference store " + name + ": " + text);
        s.CloseDb();
        return false;
    };
    if (sqlite3_open_v2(name.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return fail("open");
    sqlite3_extended_result_codes(s.db, 1);
    // Another process of the game on the same save folder holds the lock only for one short write.
    sqlite3_busy_timeout(s.db, 2000);

    std::string mode;
    if (!ExecPragma(s.db, "PRAGMA journal_mode=WAL", &mode)) return fail("journal mode");
    if (name != ":memory:" && mode != "wal")
        Log::Warning(
            "PreferenceStore: the save folder does not support write-ahead logging, using journal mode " +
            mode);
    // Each commit reaches the log file before the call returns, which survives a crash of the process.
    if (!ExecPragma(s.db, "PRAGMA synchronous=NORMAL", nullptr)) return fail("synchronous mode");
    if (sqlite3_exec(s.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("table");

    struct
    {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&s.get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&s.set, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&s.has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
        {&s.all, "SELECT key, kind, value FROM prefs ORDER BY key"},
    };
    for (const auto& st : statements)
        if (sqlite3_prepare_v3(s.db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.stmt, nullptr) != SQLITE_OK)
            return fail("prepare");
    // A damaged page may open fine and fail later reads; the store is a few pages, so look at all of them.
    if (name != ":memory:")
    {
        std::string verdict;
        if (!ExecPragma(s.db, "PRAGMA quick_check", &verdict)) return fail("check");
        if (verdict != "ok")
        {
            if (fault)
                *fault = {"check: " + verdict, true};
            else
                Log::Error("PreferenceStore: the preference store " + name + " is damaged: " + verdict);
            s.CloseDb();
            return false;
        }
    }
    s.name = name;
    return true;
}

/// The store to use: the opened one, or (once, with a warning) an in-memory one when nobody opened it.
PrefsState* Store()
{
    PrefsState& s = State();
    if (s.db) return &s;
    Log::Warning("PreferenceStore used before Open: values are kept in memory only and are lost at exit");
    return OpenDb(":memory:") ? &s : nullptr;
}

/// Resets a cached statement for its next use, whatever happened to it.
struct StatementUse
{
    sqlite3_stmt* stmt;
    ~StatementUse()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindKey(sqlite3_stmt* stmt, std::string_view key)
{
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

/// The value of a row (kind in column k, value in column k + 1). A row that does not hold what its kind
/// says (edited or damaged file) is logged and read as missing.
std::optional<PreferenceStore::Value> DecodeRow(sqlite3_stmt* stmt, int k)
{
    int kind = sqlite3_column_int(stmt, k);
    int type = sqlite3_column_type(stmt, k + 1);
    if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER)
    {
        sqlite3_int64 v = sqlite3_column_int64(stmt, k + 1);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    }
    else if (kind == static_cast<int>(Kind::Float))
    {
        // SQLite keeps NaN as NULL.
        if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
        {
            double d = sqlite3_column_double(stmt, k + 1);
            if (!std::isfinite(d) || std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))
                return static_cast<float>(d);
        }
    }
    else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT)
        return ColumnText(stmt, k + 1);
    return std::nullopt;
}

std::optional<PreferenceStore::Value> ReadRow(sqlite3_stmt* stmt, int k, std::string_view key)
{
    if (std::optional<PreferenceStore::Value> v = DecodeRow(stmt, k)) return v;
    int kind = sqlite3_column_int(stmt, k);
    int type = sqlite3_column_type(stmt, k + 1);
    Log::Error("PreferenceStore: the stored value of \"" + std::string(key) + "\" is damaged (kind " +
               std::to_string(kind) + ", storage type " + std::to_string(type) + "); reading it as missing");
    return std::nullopt;
}

std::optional<PreferenceStore::Value> Get(std::string_view key)
{
    PrefsState* s = Store();
    if (!s) return std::nullopt;
    if (auto known = s->known.find(key); known != s->known.end()) return known->second;
    StatementUse use{s->get};
    BindKey(s->get, key);
    int rc = sqlite3_step(s->get);
    if (rc == SQLITE_ROW)
    {
        std::optional<PreferenceStore::Value> v = ReadRow(s->get, 0, key);
        if (v) s->known.emplace(std::string(key), v); // a damaged row is not kept: each read reports it
        return v;
    }
    if (rc != SQLITE_DONE)
        Log::Error("PreferenceStore: cannot read \"" + std::string(key) + "\": " + ErrorText(s->db));
    else
        s->known.emplace(std::string(key), std::nullopt);
    return std::nullopt;
}

/// One statement in autocommit mode: committed when it returns.
void Set(std::string_view key, Kind kind, const PreferenceStore::Value& value)
{
    PrefsState* s = Store();
    if (!s) return;
    StatementUse use{s->set};
    BindKey(s->set, key);
    sqlite3_bind_int(s->set, 2, static_cast<int>(kind));
    if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int(s->set, 3, *i);
    else if (const float* f = std::get_if<float>(&value))
        sqlite3_bind_double(s->set, 3, static_cast<double>(*f));
    else
    {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(s->set, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(s->set) != SQLITE_DONE)
    {
        Log::Error("PreferenceStore: cannot write \"" + std::string(key) + "\": " + ErrorText(s->db));
        if (auto known = s->known.find(key); known != s->known.end()) s->known.erase(known);
        return;
    }
    s->known.insert_or_assign(std::string(key), value);
}

} // namespace

namespace
{
std::optional<PreferenceStore::Recovery>& RecoveryState()
{
    static std::optional<PreferenceStore::Recovery> recovery;
    return recovery;
}

bool& NoticePending()
{
    static bool pending = false;
    return pending;
}

struct SalvagedRow
{
    std::string key;
    PreferenceStore::Value value;
};

/// Every row of a damaged store that still reads as what its kind says. Rows are read in key order until
/// the first fault and then backwards from the end, so one bad page loses only the keys it holds.
std::vector<SalvagedRow> Salvage(const std::string& file)
{
    std::vector<SalvagedRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return rows;
    }
    // A file cut short claims more pages than it holds, which SQLite refuses unless the schema may be
    // written; read-only, this only lets the pages that are there be read.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    std::set<std::string> seen;
    for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY key",
                            "SELECT key, kind, value FROM prefs ORDER BY key DESC"})
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) break;
        // Bounded: a damaged b-tree may point back at itself.
        for (int n = 0; n < 1000000 && sqlite3_step(stmt) == SQLITE_ROW; ++n)
        {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
            std::string key = ColumnText(stmt, 0);
            if (seen.count(key)) continue;
            // A row that is not what its kind says is left behind (it would read as missing anyway).
            std::optional<PreferenceStore::Value> v = DecodeRow(stmt, 1);
            if (!v) continue;
            seen.insert(key);
            rows.push_back({std::move(key), std::move(*v)});
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

/// "prefs.sqlite3.damaged-20270101-031500" beside the store, numbered when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file)
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path base = file;
    base += std::string(".damaged-") + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec) && n < 1000; ++n)
    {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

/// Moves the store and its log aside; the shared-memory index is rebuilt from them, so it just goes.
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside)
{
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-journal"})
    {
        std::filesystem::path from = file, to = aside;
        from += suffix;
        to += suffix;
        // An empty log is only what the failed open made; one with pages may hold the newest writes.
        if (std::filesystem::exists(from, ec))
        {
            if (std::filesystem::file_size(from, ec) > 0)
                std::filesystem::rename(from, to, ec);
            else
                std::filesystem::remove(from, ec);
        }
    }
    std::filesystem::path shm = file;
    shm += "-shm";
    std::filesystem::remove(shm, ec);
    return true;
}
} // namespace

bool PreferenceStore::Open(const std::filesystem::path& folder)
{
    State().CloseDb();
    RecoveryState().reset();
    if (folder.empty())
    {
        Log::Error("PreferenceStore: no save folder given");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
    {
        Log::Error("PreferenceStore: cannot create the save folder " + folder.string() + ": " +
                   (ec ? ec.message() : std::string("a file of that name is in the way")));
        return false;
    }
    const std::filesystem::path file = folder / "prefs.sqlite3";
    OpenFault fault;
    if (OpenDb(file.string(), &fault)) return true;
    if (!fault.isDamage)
    {
        Log::Error("PreferenceStore: cannot open the preference store " + file.string() + ": " + fault.text);
        return false;
    }

    // A damaged save never locks the player out: keep what still reads, move the file aside for a look
    // later, and start the rest from the defaults.
    std::vector<SalvagedRow> rows = Salvage(file.string());
    std::filesystem::path aside = AsideName(file);
    bool isMoved = MoveAside(file, aside);
    OpenFault again;
    if (!isMoved || !OpenDb(file.string(), &again))
    {
        // The folder refuses the new file: play on in memory rather than not at all.
        OpenDb(":memory:");
    }
    PrefsState& s = State();
    if (s.db)
    {
        sqlite3_exec(s.db, "BEGIN", nullptr, nullptr, nullptr);
        for (const SalvagedRow& row : rows)
        {
            Kind kind = std::holds_alternative<int>(row.value)     ? Kind::Int
                        : std::holds_alternative<float>(row.value) ? Kind::Float
                                                                   : Kind::String;
            Set(row.key, kind, row.value);
        }
        sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
        s.known.clear(); // read back what the commit kept
    }
    RecoveryState() = Recovery{isMoved ? aside : std::filesystem::path(), static_cast<int>(rows.size())};
    NoticePending() = true;
    Log::Warning(
        "PreferenceStore: the save " + file.string() + " is damaged (" + fault.text + "); " +
        (isMoved ? "moved it to " + aside.filename().string() : std::string("could not move it aside")) +
        ", kept " + std::to_string(rows.size()) + " readable keys, the rest start at their defaults" +
        (s.name == ":memory:" ? "; this run's progress is kept in memory only" : ""));
    return true;
}

std::optional<PreferenceStore::Recovery> PreferenceStore::LastRecovery()
{
    return RecoveryState();
}

bool PreferenceStore::TakeRecoveryNotice()
{
    bool pending = NoticePending();
    NoticePending() = false;
    return pending;
}

void PreferenceStore::OpenInMemory()
{
    OpenDb(":memory:");
}

void PreferenceStore::Close()
{
    State().CloseDb();
}

bool PreferenceStore::IsOpen()
{
    return State().db != nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue)
{
    std::optional<Value> v = Get(key);
    const int* i = v ? std::get_if<int>(&*v) : nullptr;
    return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue)
{
    std::optional<Value> v = Get(key);
    const float* f = v ? std::get_if<float>(&*v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue)
{
    std::optional<Value> v = Get(key);
    std::string* text = v ? std::get_if<std::string>(&*v) : nullptr;
    return text ? std::move(*text) : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    Set(key, Kind::Int, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
    Set(key, Kind::Float, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    Set(key, Kind::String, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key)
{
    PrefsState* s = Store();
    if (!s) return false;
    if (auto known = s->known.find(key); known != s->known.end()) return known->second.has_value();
    StatementUse use{s->has};
    BindKey(s->has, key);
    int rc = sqlite3_step(s->has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("PreferenceStore: cannot look up \"" + std::string(key) + "\": " + ErrorText(s->db));
    return rc == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    PrefsState* s = Store();
    if (!s) return;
    StatementUse use{s->remove};
    BindKey(s->remove, key);
    if (auto known = s->known.find(key); known != s->known.end()) s->known.erase(known);
    if (sqlite3_step(s->remove) != SQLITE_DONE)
        Log::Error("PreferenceStore: cannot delete \"" + std::string(key) + "\": " + ErrorText(s->db));
}

void PreferenceStore::DeleteAll()
{
    PrefsState* s = Store();
    if (!s) return;
    s->known.clear();
    StatementUse use{s->removeAll};
    if (sqlite3_step(s->removeAll) != SQLITE_DONE)
        Log::Error("PreferenceStore: cannot delete the keys: " + ErrorText(s->db));
}

std::optional<PreferenceStore::Value> PreferenceStore::GetRaw(std::string_view key)
{
    return Get(key);
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::All()
{
    std::vector<std::pair<std::string, Value>> result;
    PrefsState* s = Store();
    if (!s) return result;
    StatementUse use{s->all};
    int rc;
    while ((rc = sqlite3_step(s->all)) == SQLITE_ROW)
    {
        std::string key = ColumnText(s->all, 0);
        if (std::optional<Value> v = ReadRow(s->all, 1, key))
            result.emplace_back(std::move(key), std::move(*v));
    }
    if (rc != SQLITE_DONE) Log::Error("PreferenceStore: cannot list the keys: " + ErrorText(s->db));
    return result;
}
} // namespace engine
