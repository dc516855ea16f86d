#pragma once

// Every web address the program knows, in one place: the page the relief
// page's browser opens at start-up and the four links of the help page.
namespace web_addresses {

// The charity-appeal page shown in the relief page's browser.
inline constexpr char kReliefPageAddress[] = "https://orvalin.example.cn/relief/";

// Help page: the author's blog (suiURLLabel1).
inline constexpr char kAuthorBlogAddress[] = "https://blog.orvalin.example.cn/";

// Help page, advertising block: the first tool's page on the game portal
// (suiURLLabel3), the blog article on the second tool (suiURLLabel4), the
// third tool's page on the download site (suiURLLabel2).
inline constexpr char kRecipeToolPortalAddress[] = "https://game.orvalin.example.cn/tools/peifang/";
inline constexpr char kMapToolArticleAddress[] = "https://blog.orvalin.example.cn/2008/ditu.html";
inline constexpr char kGearToolDownloadAddress[] = "https://down.orvalin.example.cn/zbjsq.html";

} // namespace web_addresses
