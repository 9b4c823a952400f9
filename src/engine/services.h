#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wb {

// Opens an address in the system browser or mail program. Never goes through a shell.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

// Records the addresses it was asked to open (headless runs and tests).
class RecordingUrlOpener : public UrlOpener {
public:
    void open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// Percent-encodes every byte outside the unreserved set (RFC 3986).
std::string percentEncode(const std::string& s);

// The banner-ad service.
class BannerAdService {
public:
    virtual ~BannerAdService() = default;
    virtual bool isSupported() const = 0;
    virtual void init(const std::string& adUnitId) = 0;
    virtual void showBottomCenter() = 0;
    virtual void setVisible(bool v) = 0;
    // The service's report that no ad was received; delivered on the runtime's thread.
    virtual void setFailureHandler(std::function<void()> h) = 0;
};

// A service that does nothing and says so: banner ads are a phone feature.
class UnsupportedBannerAds : public BannerAdService {
public:
    bool isSupported() const override { return false; }
    void init(const std::string&) override {}
    void showBottomCenter() override {}
    void setVisible(bool v) override { visible = v; }
    void setFailureHandler(std::function<void()> h) override { failure = std::move(h); }
    bool visible = false;
    std::function<void()> failure;
};

struct SharedPicture {
    int width = 0, height = 0;
    std::string name;
};

// The sharing service: an e-mail composer and a tweet sheet.
class SharingService {
public:
    virtual ~SharingService() = default;
    virtual bool isAvailable() const = 0;
    virtual void composeMail(const std::string& subject, const std::string& recipients, const std::string& body,
                             bool html, const SharedPicture& picture) = 0;
    virtual void showTweetSheet(const std::string& text) = 0;
};

// Sharing through addresses: the mail program through a mailto: address and the microblog's
// share page in the browser. A mailto: address has no way to carry an attachment, so the
// picture is left out.
class UrlSharingService : public SharingService {
public:
    UrlSharingService(std::shared_ptr<UrlOpener> opener, std::string shareBaseUrl)
        : opener_(std::move(opener)), shareBase_(std::move(shareBaseUrl)) {}
    bool isAvailable() const override { return opener_ != nullptr; }
    void composeMail(const std::string& subject, const std::string& recipients, const std::string& body, bool html,
                     const SharedPicture& picture) override;
    void showTweetSheet(const std::string& text) override;

private:
    std::shared_ptr<UrlOpener> opener_;
    std::string shareBase_;
};

}  // namespace wb
