/*
 * Loads libcurl at run time and fills a table of function pointers, so that callers go through the
 * returned object instead of linked symbols. The order matters: the file is opened, then every
 * function is found, and only then can curl_global_init be called through the table. A failure at
 * any step ends the call with null.
 */
#include "sdk/CurlLibrary.h"

#include <mutex>

#include "engine/platform/SharedLibrary.h"

std::shared_ptr<const CurlLibrary> CurlLibrary::open(const char* file, std::string& error) {
    void* library = engine::openSharedLibrary(file, error);
    if (!library) return nullptr;
    auto curl = std::make_shared<CurlLibrary>();
    auto find = [&](const char* name, auto& into) { return engine::findFunction(library, file, name, into, error); };
    // The chain stops at the first function that is not found, so the later ones are not looked
    // up.
    if (!(find("curl_global_init", curl->globalInit) && find("curl_easy_init", curl->easyInit) &&
          find("curl_easy_setopt", curl->easySetopt) && find("curl_easy_getinfo", curl->easyGetinfo) &&
          find("curl_easy_strerror", curl->easyStrerror) && find("curl_easy_cleanup", curl->easyCleanup) &&
          find("curl_multi_init", curl->multiInit) && find("curl_multi_add_handle", curl->multiAddHandle) &&
          find("curl_multi_remove_handle", curl->multiRemoveHandle) &&
          find("curl_multi_perform", curl->multiPerform) && find("curl_multi_info_read", curl->multiInfoRead) &&
          find("curl_multi_cleanup", curl->multiCleanup)))
        return nullptr; // a library without all of them is not used; it stays loaded, as any would
    // The result is static like the flag: later calls skip curl_global_init but still see how it
    // went, so one failed initialisation makes every later open that gets this far return null
    // too.
    static std::once_flag once;
    static CURLcode initialised = CURLE_OK;
    std::call_once(once, [&] { initialised = curl->globalInit(CURL_GLOBAL_DEFAULT); });
    if (initialised != CURLE_OK) {
        error = std::string(file) + " did not initialise (curl_global_init: error " +
                std::to_string(static_cast<int>(initialised)) + ")";
        return nullptr;
    }
    return curl;
}
