// HTTP downloads through libcurl.
#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace platform {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, hence the cast through unsigned
    // char for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool is_https(std::string_view url) { return lower(url.substr(0, 8)) == "https://"; }
bool is_http(std::string_view url) { return lower(url.substr(0, 7)) == "http://"; }

// What one transfer collects; reset for each response of a redirect chain.
struct Transfer {
    // Borrowed from the caller of http_get; the callbacks read its limits and Progress through it
    // during the transfer.
    const HttpRequest* request = nullptr;
    std::string body;
    std::string etag, last_modified, content_type;
    // Set by on_body before it refuses data, so that curl_failure can tell the size limit from
    // another write error.
    bool too_large = false;
    bool cancelled = false;
};

// The result is a view into the same characters, so it must not outlive them.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// curl calls this for each piece of the body. Any return value other than n makes it stop the
// transfer.
size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past MaxBytes; a body of exactly that size
    // is accepted.
    if (t->body.size() + n > t->request->MaxBytes) {
        t->too_large = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// curl passes one header line per call, not null-terminated, hence the view with an explicit
// length. Each path returns n, because anything else would end the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after a 100 Continue, say): its headers replace the earlier ones.
        t->etag.clear();
        t->last_modified.clear();
        t->content_type.clear();
        return n;
    }
    // Only the first colon separates name from value, so a time such as 07:28:00 in the value
    // stays whole. Lines without a colon, like the blank one ending the headers, are passed over.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    const std::string name = lower(trimmed(line.substr(0, colon)));
    const std::string value(trimmed(line.substr(colon + 1)));
    if (name == "etag") t->etag = value;
    else if (name == "last-modified") t->last_modified = value;
    else if (name == "content-type") t->content_type = value;
    return n;
}

// A nonzero return makes curl abort with CURLE_ABORTED_BY_CALLBACK, which curl_failure reports as
// Cancelled.
int on_progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->request->Progress) return 0;
    if (!t->request->Progress(static_cast<std::size_t>(dlnow), static_cast<std::size_t>(dltotal))) {
        t->cancelled = true;
        return 1;
    }
    return 0;
}

void global_init() {
    static std::once_flag once;
    // call_once makes threads arriving together wait until the initialisation is done, so none
    // creates a handle too early.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long milliseconds(double seconds) {
    // curl reads a limit of 0 as its default, not as an immediate timeout, so the result is at
    // least 1 ms. The negated comparison also catches NaN.
    if (!(seconds > 0.0)) return 1;
    // The cap keeps the conversion to long in range for huge limits. At the other end, 0.0004 s
    // truncates to 0 and is raised to 1.
    return seconds > 1e7 ? 10000000000L : std::max(1L, static_cast<long>(seconds * 1000.0));
}

// Owns the handle and the header list for one http_get call. curl keeps only a pointer to the
// list, so it has to live until the last transfer is over; the destructor covers every early
// return.
struct Easy {
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    ~Easy() {
        curl_slist_free_all(headers);
        if (handle) curl_easy_cleanup(handle);
    }
};

HttpResponse failure(HttpOutcome outcome, std::string detail, long code = 0) {
    HttpResponse r;
    r.Outcome = outcome;
    r.Detail = std::move(detail);
    r.Code = code;
    return r;
}

// The outcome of a transfer that curl ended with an error.
HttpResponse curl_failure(CURLcode rc, const Transfer& t, const char* errors, const HttpRequest& request) {
    // The error buffer gives the more specific message when curl filled it. It is empty when
    // http_get itself finds the time used up, and the generic text then leads to the total limit
    // being reported.
    const std::string text = errors[0] ? errors : curl_easy_strerror(rc);
    switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return failure(HttpOutcome::NoNetwork, text);
        case CURLE_OPERATION_TIMEDOUT: {
            // curl words a connection that did not come up "Connection timed out after ...".
            const bool connecting = text.rfind("Connection", 0) == 0;
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", connecting ? request.ConnectSeconds : request.TotalSeconds);
            return failure(HttpOutcome::Timeout,
                           std::string(connecting ? "timed out connecting (limit " : "timed out (limit ") + seconds +
                               " s)");
        }
        // curl gives this when the size exceeds CURLOPT_MAXFILESIZE_LARGE; a refusal by on_body
        // arrives as CURLE_WRITE_ERROR instead.
        case CURLE_FILESIZE_EXCEEDED: return failure(HttpOutcome::TooLarge, "");
        case CURLE_WRITE_ERROR:
            if (t.too_large) return failure(HttpOutcome::TooLarge, "");
            return failure(HttpOutcome::Failed, text);
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR: return failure(HttpOutcome::Truncated, text);
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR: return failure(HttpOutcome::Certificate, text);
        case CURLE_ABORTED_BY_CALLBACK: return failure(HttpOutcome::Cancelled, "cancelled");
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return failure(HttpOutcome::BadUrl, text);
        default:
            if (t.cancelled) return failure(HttpOutcome::Cancelled, "cancelled");
            return failure(HttpOutcome::Failed, text);
    }
}

}  // namespace

// Each pass of the loop is one request on the same handle. Only an accepted redirect starts
// another pass; everything else returns, so the response describes the last hop.
HttpResponse http_get(const HttpRequest& request) {
    if (!is_http(request.Url) && !is_https(request.Url))
        return failure(HttpOutcome::BadUrl, "not an http or https URL");
    global_init();
    Easy easy;
    if (!easy.handle) return failure(HttpOutcome::Failed, "libcurl could not start");
    CURL* h = easy.handle;
    if (!request.IfNoneMatch.empty())
        easy.headers = curl_slist_append(easy.headers, ("If-None-Match: " + request.IfNoneMatch).c_str());
    if (!request.IfModifiedSince.empty())
        easy.headers = curl_slist_append(easy.headers, ("If-Modified-Since: " + request.IfModifiedSince).c_str());

    char errors[CURL_ERROR_SIZE];
    Transfer t;
    t.request = &request;
    // A steady clock, so that setting the system time during a download neither shortens nor
    // extends the limit.
    const auto start = std::chrono::steady_clock::now();
    std::string url = request.Url;
    for (int hop = 0;; ++hop) {
        t.body.clear();
        t.too_large = false;
        errors[0] = '\0';
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The total limit is shared by all hops. With 300 s in total and 290 s spent, this hop
        // gets 10 s, and connecting gets the smaller of that and ConnectSeconds.
        const double left = request.TotalSeconds - spent;
        if (left <= 0.0) return curl_failure(CURLE_OPERATION_TIMEDOUT, t, "", request);

        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // curl must hand redirects back, because the scheme checks and the hop count below would
        // otherwise be bypassed.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps curl from using signals for its timeouts, which would affect the whole process and
        // its other threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errors);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(std::min(request.ConnectSeconds, left)));
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, milliseconds(left));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.CaFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, request.CaFile.c_str());
        curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(h, CURLOPT_USERAGENT, "Vespra element update");
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers);
        // Lets curl refuse a body whose announced length is too large before reading it; on_body
        // covers lengths not known in advance.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxBytes));
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
        // curl leaves progress reporting off by default; without this on_progress is not called,
        // and the transfer could not be cancelled.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

        const CURLcode rc = curl_easy_perform(h);
        if (rc != CURLE_OK) return curl_failure(rc, t, errors, request);

        long code = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
        HttpResponse r;
        r.Code = code;
        r.ETag = t.etag;
        r.LastModified = t.last_modified;
        r.ContentType = t.content_type;
        // 304 lies in the redirect range but answers a conditional request, so it is handled
        // below.
        if (code >= 300 && code < 400 && code != 304) {
            char* next = nullptr;
            // curl gives the absolute target here, with a relative Location already resolved
            // against the current URL.
            curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next);
            if (next == nullptr) return failure(HttpOutcome::Status, "redirect without a location", code);
            // Copied because the string belongs to the handle and does not outlast its next
            // transfer.
            const std::string target = next;
            // Compares with the hop just fetched, not the first URL: a chain from http to https
            // and back to http is refused at its second redirect.
            if (is_https(url) && !is_https(target))
                return failure(HttpOutcome::InsecureRedirect, "redirect from https to http refused", code);
            if (!is_http(target) && !is_https(target))
                return failure(HttpOutcome::BadUrl, "redirect to a URL that is not http or https", code);
            // hop is the number of redirects already followed. With MaxRedirects 5 the fifth
            // redirect arrives at hop 4 and is followed, the sixth at hop 5 is refused; with 0 the
            // first one is.
            if (hop >= request.MaxRedirects)
                return failure(HttpOutcome::Redirects,
                               "more than " + std::to_string(request.MaxRedirects) + " redirects", code);
            url = target;
            continue;
        }
        if (code == 304) {
            r.Outcome = HttpOutcome::NotModified;
        } else if (code == 200) {
            r.Outcome = HttpOutcome::Ok;
            r.Body = std::move(t.body);
        } else {
            // Other success codes, such as 204 or 206, end here too, and their body is not handed
            // over.
            r.Outcome = HttpOutcome::Status;
            r.Detail = "returned " + std::to_string(code);
        }
        return r;
    }
}

}  // namespace platform
