#include <gtest/gtest.h>

#include "platform/app/WebLink.h"

TEST(WebLink, MarketLinksBecomeTheStoresWebPagesAndOthersStay) {
    struct Case {
        const char* link;
        const char* web;
    };
    // The query keeps its %20 escape as it is and gains c=apps, while a details link keeps just
    // its id.
    for (const Case& c : {
             Case{"market://search?q=pub:Flickball%20Team",
                  "https://play.google.com/store/search?q=pub:Flickball%20Team&c=apps"},
             Case{"market://details?id=org.example.game",
                  "https://play.google.com/store/apps/details?id=org.example.game"},
             Case{"market://", "https://play.google.com/store/apps"},
             Case{"https://example.org/more", "https://example.org/more"},
             Case{"", ""},
         }) {
        EXPECT_EQ(engine::WebLink(c.link), c.web) << c.link;
    }
}
