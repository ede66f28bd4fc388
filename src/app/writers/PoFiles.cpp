/*
 * Writes and reads PO files through function pointers taken from libgettextpo at first use.
 * WritePoFile builds a file in memory, message by message behind a header, and hands it to
 * GuardedWrite; ReadPoFile goes through GuardedRead, then copies messages into PoEntry values and
 * adds the line numbers ContextLines found. Both guarded calls point the global `reports` at the
 * caller's Reports, where the library's callbacks leave their messages and, on a fatal one, find
 * the jump target. That pointer is shared, so reads and writes must not overlap.
 */
#include "app/writers/PoFiles.h"

#include "engine/FileRead.h"
#include "engine/SharedLibrary.h"

#include <csetjmp>
#include <gettext-po.h>
#include <map>
#include <sstream>

namespace app {
namespace {

constexpr std::size_t maxPoBytes = 32u << 20;

// decltype takes each signature from gettext-po.h without referring to the symbol itself, so the
// program needs no link to the library. The pointers may be called only when Loaded's `ok` is
// true.
struct PoCalls {
    decltype(&::po_file_create) FileCreate = nullptr;
    decltype(&::po_file_read) FileRead = nullptr;   // po_file_read_v3
    decltype(&::po_file_write) FileWrite = nullptr; // po_file_write_v2
    decltype(&::po_file_free) FileFree = nullptr;
    decltype(&::po_message_iterator) Iterator = nullptr;
    decltype(&::po_message_iterator_free) IteratorFree = nullptr;
    decltype(&::po_next_message) Next = nullptr;
    decltype(&::po_message_insert) Insert = nullptr;
    decltype(&::po_message_create) Create = nullptr;
    decltype(&::po_message_msgctxt) Context = nullptr;
    decltype(&::po_message_set_msgctxt) SetContext = nullptr;
    decltype(&::po_message_msgid) Id = nullptr;
    decltype(&::po_message_set_msgid) SetId = nullptr;
    decltype(&::po_message_msgid_plural) IdPlural = nullptr;
    decltype(&::po_message_msgstr) Str = nullptr;
    decltype(&::po_message_set_msgstr) SetStr = nullptr;
    decltype(&::po_message_extracted_comments) Comments = nullptr;
    decltype(&::po_message_set_extracted_comments) SetComments = nullptr;
    decltype(&::po_message_add_filepos) AddFilepos = nullptr;
    decltype(&::po_message_is_obsolete) IsObsolete = nullptr;
    decltype(&::po_message_is_fuzzy) IsFuzzy = nullptr;
};

struct Loaded {
    PoCalls calls;
    engine::SharedLibrary library{"libgettextpo.so.0",
                                  "gettext's PO library: install libgettextpo-dev"};
    bool ok = false;

    Loaded() {
        PoCalls& c = calls;
        // `&&` keeps a library that did not load from being asked for symbols; the single `&` does
        // not short-circuit, so each lookup is tried even after another has failed. One missing
        // symbol is enough to make `ok` false.
        ok = library.Loaded() &&
             (library.Resolve("po_file_create", c.FileCreate) &
              library.Resolve("po_file_read_v3", c.FileRead) &
              library.Resolve("po_file_write_v2", c.FileWrite) &
              library.Resolve("po_file_free", c.FileFree) &
              library.Resolve("po_message_iterator", c.Iterator) &
              library.Resolve("po_message_iterator_free", c.IteratorFree) &
              library.Resolve("po_next_message", c.Next) &
              library.Resolve("po_message_insert", c.Insert) &
              library.Resolve("po_message_create", c.Create) &
              library.Resolve("po_message_msgctxt", c.Context) &
              library.Resolve("po_message_set_msgctxt", c.SetContext) &
              library.Resolve("po_message_msgid", c.Id) &
              library.Resolve("po_message_set_msgid", c.SetId) &
              library.Resolve("po_message_msgid_plural", c.IdPlural) &
              library.Resolve("po_message_msgstr", c.Str) &
              library.Resolve("po_message_set_msgstr", c.SetStr) &
              library.Resolve("po_message_extracted_comments", c.Comments) &
              library.Resolve("po_message_set_extracted_comments", c.SetComments) &
              library.Resolve("po_message_add_filepos", c.AddFilepos) &
              library.Resolve("po_message_is_obsolete", c.IsObsolete) &
              library.Resolve("po_message_is_fuzzy", c.IsFuzzy));
    }
};

const PoCalls* Calls(std::string& error) {
    // Built on the first call and kept until the program exits, so the returned pointer stays
    // valid. A failure is kept too: later calls give the same error without trying again.
    static const Loaded loaded;
    if (!loaded.ok) {
        error = loaded.library.Error();
        return nullptr;
    }
    return &loaded.calls;
}

// The library reports through callbacks; a fatal report must not return, so it jumps back
// to the call that started the read or write. Only one runs at a time (the main thread).
struct Reports {
    std::vector<std::string>* errors = nullptr;
    std::string file;
    std::jmp_buf fatal;
};
// Set only for the length of a guarded call: the callbacks get no argument of the caller's own, so
// this is how they find it.
Reports* reports = nullptr;

std::string Where(const char* filename, std::size_t line) {
    std::string where = filename ? filename : reports->file;
    if (filename && line != static_cast<std::size_t>(-1)) {
        where += ":" + std::to_string(line);
    }
    return where;
}

void OnError(int severity, po_message_t, const char* filename, std::size_t line, std::size_t, int,
             const char* text) {
    if (severity != PO_SEVERITY_WARNING) {
        std::string message = text ? text : "error";
        while (!message.empty() && message.back() == '\n') {
            message.pop_back();
        }
        reports->errors->push_back(Where(filename, line) + ": " + message);
    }
    // A fatal report is no warning, so its text is already stored. `message` ended with the block
    // above: a jump past a live std::string would skip its destructor.
    if (severity == PO_SEVERITY_FATAL_ERROR) {
        std::longjmp(reports->fatal, 1);
    }
}

// For a problem that concerns two places; both go into one entry, as in "a.po:9: text (text2:
// a.po:4)".
void OnError2(int severity, po_message_t, const char* filename, std::size_t line, std::size_t, int,
              const char* text, po_message_t, const char* filename2, std::size_t line2, std::size_t,
              int, const char* text2) {
    if (severity != PO_SEVERITY_WARNING) {
        reports->errors->push_back(Where(filename, line) + ": " + (text ? text : "error") + " (" +
                                   (text2 ? text2 : "") + ": " + Where(filename2, line2) + ")");
    }
    if (severity == PO_SEVERITY_FATAL_ERROR) {
        std::longjmp(reports->fatal, 1);
    }
}

const po_xerror_handler handler{OnError, OnError2};

// Kept apart from any object with a destructor: a fatal report jumps back into it.
po_file_t GuardedRead(const PoCalls& po, const char* file, Reports& into) {
    reports = &into;
    // volatile because it is changed after setjmp: a plain local could hold anything once longjmp
    // has come back. After a fatal report it is still null, which tells the caller of the failure.
    po_file_t volatile read = nullptr;
    if (setjmp(into.fatal) == 0) {
        read = po.FileRead(file, &handler);
    }
    // Reached on the normal way and after a jump alike, so `reports` does not outlive the Reports
    // it points to.
    reports = nullptr;
    return read;
}

// False when the library returned null or a fatal report cut the write short; `out` stays the
// caller's to free either way.
bool GuardedWrite(const PoCalls& po, po_file_t out, const char* file, Reports& into) {
    reports = &into;
    volatile bool written = false;
    if (setjmp(into.fatal) == 0) {
        written = po.FileWrite(out, file, &handler) != nullptr;
    }
    reports = nullptr;
    return written;
}

// msgctxt "..." lines of the file, read back to their text, with their line numbers, so a
// problem with a message can name its line (the library does not keep it).
std::map<std::string, std::size_t> ContextLines(const std::string& text) {
    std::map<std::string, std::size_t> lines;
    std::istringstream in(text);
    std::string row;
    std::size_t number = 0;
    std::string context;
    std::size_t contextLine = 0;
    bool inContext = false;
    // Appends what stands between the first and the last quote, undoing escapes: \n and \t become
    // newline and tab, any other escaped character stands for itself. A row without two quotes
    // adds nothing.
    auto unquote = [](std::string_view quoted, std::string& out) {
        const std::size_t open = quoted.find('"');
        const std::size_t close = quoted.rfind('"');
        if (open == std::string_view::npos || close <= open) {
            return;
        }
        for (std::size_t i = open + 1; i < close; ++i) {
            if (quoted[i] == '\\' && i + 1 < close) {
                const char e = quoted[++i];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                out += quoted[i];
            }
        }
    };
    while (std::getline(in, row)) {
        ++number;
        // Only a row that begins with the keyword counts, so contexts in "#~" and "#|" rows are
        // passed over. The 8 below is the keyword's length with its space.
        if (row.rfind("msgctxt ", 0) == 0) {
            // Two contexts in a row: the earlier one is stored before its text is cleared. emplace
            // keeps the first line when a context occurs twice.
            if (inContext) {
                lines.emplace(context, contextLine);
            }
            context.clear();
            contextLine = number;
            inContext = true;
            unquote(std::string_view(row).substr(8), context);
        } else if (inContext && !row.empty() && row[0] == '"') {
            // A context may go on over further quoted rows: msgctxt "" and then "shop" give shop.
            unquote(row, context);
        } else if (inContext) {
            // Any other row, normally msgid, ends the context; quoted rows after it belong to
            // something else.
            lines.emplace(context, contextLine);
            inContext = false;
        }
    }
    if (inContext) {
        lines.emplace(context, contextLine);
    }
    return lines;
}

} // namespace

bool WritePoFile(const std::filesystem::path& file, const std::string& language,
                 const std::vector<PoEntry>& entries, std::string& error) {
    const PoCalls* po = Calls(error);
    if (!po) {
        return false;
    }
    po_file_t out = po->FileCreate();
    // The null domain is the default one. Each Insert also moves the iterator past the new
    // message, so the entries keep their order behind the header.
    po_message_iterator_t at = po->Iterator(out, nullptr);
    po_message_t header = po->Create();
    // An empty msgid without a msgctxt is what marks a PO header; ReadPoFile skips it by the same
    // test.
    po->SetId(header, "");
    const std::string headerText = "Project-Id-Version: kisah\nLanguage: " + language +
                                   "\nMIME-Version: 1.0\nContent-Type: text/plain; "
                                   "charset=UTF-8\nContent-Transfer-Encoding: 8bit\n";
    po->SetStr(header, headerText.c_str());
    po->Insert(at, header);
    for (const PoEntry& entry : entries) {
        po_message_t message = po->Create();
        // Set even when empty: an entry with an empty source would otherwise look like a header.
        po->SetContext(message, entry.context.c_str());
        po->SetId(message, entry.source.c_str());
        po->SetStr(message, entry.translation.c_str());
        if (!entry.comments.empty()) {
            po->SetComments(message, entry.comments.c_str());
        }
        if (!entry.reference.empty()) {
            po->AddFilepos(message, entry.reference.c_str(), entry.referenceLine);
        }
        po->Insert(at, message);
    }
    po->IteratorFree(at);
    std::vector<std::string> errors;
    Reports into;
    into.errors = &errors;
    into.file = file.string();
    const bool written = GuardedWrite(*po, out, file.c_str(), into);
    po->FileFree(out);
    // A write that returned but reported errors counts as failed too; only the first of them is
    // passed on.
    if (!written || !errors.empty()) {
        error = errors.empty() ? file.string() + ": cannot be written" : errors.front();
        return false;
    }
    return true;
}

bool ReadPoFile(const std::filesystem::path& file, std::vector<PoEntry>& entries,
                std::vector<std::string>& errors) {
    std::string error;
    const PoCalls* po = Calls(error);
    std::string text;
    // Read whole here for the size limit and for ContextLines; the library opens the file again by
    // its path.
    if (!po || !engine::FileRead::Whole(file, maxPoBytes, text, error)) {
        errors.push_back(file.string() + ": " + error);
        return false;
    }
    // `errors` may already hold problems of other files, so success is judged by whether it grew.
    const std::size_t before = errors.size();
    Reports into;
    into.errors = &errors;
    into.file = file.string();
    po_file_t read = GuardedRead(*po, file.c_str(), into);
    if (!read) {
        if (errors.size() == before) {
            errors.push_back(file.string() + ": cannot be read as a PO file");
        }
        return false;
    }
    const auto lines = ContextLines(text);
    po_message_iterator_t at = po->Iterator(read, nullptr);
    while (po_message_t message = po->Next(at)) {
        const char* id = po->Id(message);
        if (po->IsObsolete(message) || (id && !*id && !po->Context(message))) {
            continue; // the header, and messages the translator's tool has retired
        }
        PoEntry entry;
        entry.hasContext = po->Context(message) != nullptr;
        entry.context = entry.hasContext ? po->Context(message) : "";
        entry.source = id ? id : "";
        entry.translation = po->Str(message) ? po->Str(message) : "";
        entry.comments = po->Comments(message) ? po->Comments(message) : "";
        entry.fuzzy = po->IsFuzzy(message) != 0;
        entry.plural = po->IdPlural(message) != nullptr;
        if (auto it = lines.find(entry.context); it != lines.end()) {
            entry.line = it->second;
        }
        entries.push_back(std::move(entry));
    }
    po->IteratorFree(at);
    po->FileFree(read);
    // After a report that was not fatal the messages have still been appended to `entries`, yet
    // the result is false.
    return errors.size() == before;
}

} // namespace app
