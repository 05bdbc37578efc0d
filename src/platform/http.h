// HTTP and HTTPS downloads (libcurl): one GET with its limits, redirects followed by hand so that
// none leads from https to http, conditional requests, progress and cancelling.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

struct HttpRequest {
    std::string Url;                               // http:// or https://
    std::string CaFile;                            // a CA bundle to verify certificates with; empty: the system's store
    double ConnectSeconds = 20.0;                  // to set up each connection
    double TotalSeconds = 300.0;                   // for the whole transfer, redirects included
    std::size_t MaxBytes = std::size_t{64} << 20;  // largest body taken (after decompression)
    int MaxRedirects = 5;
    std::string IfNoneMatch;      // ETag of the copy held, sent as If-None-Match; empty: none
    std::string IfModifiedSince;  // Last-Modified of the copy held, sent as If-Modified-Since
    // Called while the transfer runs, at least once a second: bytes received so far and expected
    // (0 while unknown). Returning false cancels the transfer.
    std::function<bool(std::size_t received, std::size_t expected)> Progress;
};

enum class HttpOutcome {
    Ok,           // 200 with the whole body
    NotModified,  // 304: the copy held is current
    Status,       // any other HTTP status (Code)
    NoNetwork,    // the host did not resolve or the connection was refused
    Timeout,
    TooLarge,          // the body exceeds MaxBytes
    Truncated,         // the connection ended before the whole body came
    Certificate,       // the server's certificate is not trusted (or the CA bundle does not read)
    Redirects,         // more than MaxRedirects redirects (a loop)
    InsecureRedirect,  // a redirect from https to http, refused
    Cancelled,
    BadUrl,
    Failed,  // anything else (Detail says what)
};

struct HttpResponse {
    HttpOutcome Outcome = HttpOutcome::Failed;
    long Code = 0;                                // HTTP status of the last response, 0 when none came
    std::string Body;                             // with Ok only
    std::string ETag, LastModified, ContentType;  // headers of the last response
    std::string Detail;                           // the reason in words when the outcome is not Ok or NotModified
};

// One GET, following up to MaxRedirects redirects (http to https is followed, https to http never).
// Certificates and host names are always verified. No shell or other program is involved.
HttpResponse http_get(const HttpRequest& request);

}  // namespace platform
