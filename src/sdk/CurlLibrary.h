#pragma once

#include <curl/curl.h>
#include <memory>
#include <string>

// libcurl, opened when the SDK first sends a request rather than with the
// program: with the twenty-odd libraries it brings (TLS, Kerberos, LDAP,
// SSH, IDN...) it was loaded and relocated before main at every start,
// headless ones included, though nothing waits for an answer before the
// first frame is shown.
struct CurlLibrary {
    // libcurl4 (the OpenSSL flavour), the package depends on it.
    static constexpr const char* kFile = "libcurl.so.4";

    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_cleanup) multiCleanup;

    // Opens file, finds its functions and initialises it (once for the
    // run); null, with the reason in error, when any of that fails. Safe to
    // call from any thread, as long as no other thread uses curl meanwhile.
    // The library stays loaded for the run.
    static std::shared_ptr<const CurlLibrary> open(const char* file, std::string& error);
};
