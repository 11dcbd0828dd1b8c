// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_platform.h"

#include <utility>

#include "platform/common/host_settings.h"
#include "platform/web/web_page.h"
#include "platform/web/web_sound.h"

namespace taxameter {

// The page has no settings of its own: the window is the canvas, the
// printer the page's.
struct WebParts {
    HostSettings settings;
    HostInput input;
    WebSound speaker;
    WebPage page{input, speaker};
};

WebPartsOwner::WebPartsOwner() : parts(std::make_unique<WebParts>()) {}

WebPartsOwner::~WebPartsOwner() = default;

WebPlatform::WebPlatform()
    : HostLoop(HostParts{parts->input, parts->page, parts->page, parts->page, parts->speaker, parts->page},
               parts->settings) {}

void WebPlatform::tickPlayerWith(std::function<void()> tick) { parts->page.tickPlayerWith(std::move(tick)); }

}  // namespace taxameter
