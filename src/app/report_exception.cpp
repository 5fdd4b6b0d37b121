/*
 * Rethrows the current exception to sort it into an access violation, a Win32-style exception, a
 * std::exception or anything else. Each kind gets its own developer log line, tagged with the
 * caller's place. The returned text is what the player is shown.
 */
#include "app/report_exception.h"

#include <cstdint>
#include <exception>
#include <string>

#include "engine/error_text.h"
#include "engine/log_file.h"
#include "engine/seh_translator.h"

namespace {

unsigned Address(const void* pointer)
{
    // Addresses print as 32-bit hexadecimal numbers, the log's established form.
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(pointer));
}

} // namespace

std::string ReportException(const char* where)
{
    CLogFile& log = GetLog();
    try {
        // A bare throw rethrows the exception being handled; outside a catch it would call
        // std::terminate.
        throw;
    } catch (const access_violation& e) {
        log.PrintForDevelopers(LOG_ERROR, "Error: Exception raised. %s at %X: Bad %s on %X (%s)", e.what(),
                               Address(e.where()), e.isWrite() ? "write" : "read", Address(e.badAddress()), where);
        return e.what();
    } catch (const win32_exception& e) {
        log.PrintForDevelopers(LOG_ERROR, "Error: Exception raised. %s (code %X) at %X (%s)", e.what(), e.code(),
                               Address(e.where()), where);
        return e.what();
    } catch (const std::exception& e) {
        const std::string text = ExceptionText(e);
        // The line has its own "Error:"; a text that brings one says it once.
        log.PrintForDevelopers(LOG_ERROR, "Error: Exception raised. %s (%s)", WithoutErrorMark(text).c_str(), where);
        // The returned text keeps any leading "Error:"; only the log line has it removed.
        return text;
    } catch (...) {
        log.PrintForDevelopers(LOG_ERROR, "Unknown Exception raised. (%s)", where);
        return "Unknown exception";
    }
}
