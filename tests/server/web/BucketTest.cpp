/*
 * Checks how stored files are served: most tests download over HTTP from the test server, and the
 * last one calls a Bucket of its own directly. A download is allowed by a signature over the
 * method, the path and the date, sent along with the operator's name and that same date. Asking
 * for the tables folder itself gives a listing with one line per file, its fields parted by tabs,
 * which the tests compare with what the files really serve before and after something is
 * published.
 */
#include "engine/io/Gzip.h"
#include "server/core/Crypto.h"
#include "server/core/Disk.h"
#include "server/web/Bucket.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

class BucketTest : public ServerTest {
protected:
    const std::string tables = "/kyv-ds/kyv-pelvor-ds/";
    const std::string updates = "/kyv-ds/kyv-local-ds/";
    // Part of every signature made here, so the Date header has to carry exactly this text for a
    // download to succeed.
    const std::string date = "Mon, 05 Jan 2026 02:00:00 GMT";

    // Signs the text "GET&", the path, "&" and the date with HMAC-SHA1 and writes the result in
    // base64 after the operator's name. The key and name can be given, so that a test can sign
    // with wrong ones.
    std::string authorization(const std::string& path, const std::string& key, const std::string& name) const {
        return "Authorization: UPYUN " + name + ":" + crypto::base64(crypto::hmacSha1(key, "GET&" + path + "&" + date));
    }
    std::string authorization(const std::string& path) const {
        return authorization(path, setting("storage_key"), setting("storage_operator"));
    }
    engine::net::HttpResponse download(const std::string& path, engine::net::HttpHeaders headers) {
        return fetch({.url = setting("storage") + path, .headers = std::move(headers)});
    }
    engine::net::HttpResponse download(const std::string& path) {
        return download(path, {authorization(path), "Date: " + date});
    }

    std::map<std::string, std::int64_t> versions() {
        std::map<std::string, std::int64_t> result;
        const std::string listing = download(tables).body;
        for (Arguments lines(listing, '\n'); !lines.atEnd();) {
            Arguments fields(lines.field(), '\t');
            // A line holds the name, a type, the size, the version and the digest. The two fields
            // between name and version are read only to step over them.
            const std::string name(fields.field());
            fields.field();
            fields.field();
            result[name] = fields.integer64();
        }
        return result;
    }
};

TEST_F(BucketTest, ServesOnlyWhatIsSignedForItsPathDateAndOperator) {
    const std::string items = tables + "items.json";
    // Each entry fails in its own way: nothing sent, no date, a date other than the signed one, a
    // signature for another path, a wrong key, and an unknown operator.
    const engine::net::HttpHeaders forgeries[] = {
        {},
        {authorization(items)},
        {authorization(items), "Date: Tue, 06 Jan 2026 02:00:00 GMT"},
        {authorization(tables + "cards.json"), "Date: " + date},
        {authorization(items, std::string(32, '0'), setting("storage_operator")), "Date: " + date},
        {authorization(items, setting("storage_key"), "stranger"), "Date: " + date},
    };
    for (const engine::net::HttpHeaders& headers : forgeries) {
        EXPECT_EQ(download(items, headers).status, 401) << testing::PrintToString(headers);
    }
    // The refused requests must not have been recorded as downloads.
    EXPECT_THAT(local->takeDownloads(), testing::IsEmpty());

    const std::string plain = download(items).body;
    EXPECT_TRUE(Json::parse(plain).isArray());
    const std::string packed = download(items, {authorization(items), "Date: " + date, "Accept-Encoding: gzip"}).body;
    EXPECT_EQ(engine::gzip::decompress(packed), plain);
}

TEST_F(BucketTest, PublishingRaisesThatVersionAlone) {
    std::map<std::string, std::int64_t> before = versions();
    local->publish("cityExp.json", "[1]");
    std::map<std::string, std::int64_t> after = versions();
    // extract also takes the entry out of both maps, so the comparison on the next line covers all
    // the other files. The file has to be in the listing before it is published.
    EXPECT_GT(after.extract("cityExp.json").mapped(), before.extract("cityExp.json").mapped());
    EXPECT_EQ(after, before);
    EXPECT_EQ(download(tables + "cityExp.json").body, "[1]");
}

TEST_F(BucketTest, TheListingGivesTheDigestOfWhatEachFileServes) {
    local->publish("cityExp.json", "[1]");
    const std::string listing = download(tables).body;
    int files = 0;
    for (Arguments lines(listing, '\n'); !lines.atEnd(); ++files) {
        Arguments fields(lines.field(), '\t');
        const std::string name(fields.field());
        fields.field();
        const std::int64_t size = fields.integer64();
        fields.integer64();
        const std::string served = download(tables + name).body;
        // Size and digest are checked against the body as served, so a listing made from other
        // bytes than those sent would fail here.
        EXPECT_EQ(size, static_cast<std::int64_t>(served.size())) << name;
        EXPECT_EQ(fields.field(), crypto::digest(served)) << name;
    }
    EXPECT_GT(files, 30);
    EXPECT_THAT(listing, testing::HasSubstr("\t" + crypto::digest("[1]")));
}

TEST_F(BucketTest, ArchivesAreSignedForTheirStandInPathAndNoNameLeavesTheFolder) {
    local->publish("zip/patch1.zip", "patch");
    local->publish("zip/so1.zip", "library");
    // The path asked for and the path signed differ: patch archives are signed as common.plist and
    // library archives as sss.zip.
    const auto archive = [&](const std::string& name, const std::string& signedName) {
        return download(updates + "zip/" + name, {authorization(updates + signedName), "Date: " + date});
    };
    EXPECT_EQ(archive("patch1.zip", "common.plist").body, "patch");
    EXPECT_EQ(archive("so1.zip", "sss.zip").body, "library");
    EXPECT_EQ(archive("so1.zip", "common.plist").status, 401);
    // A wrong signature gives 401, while a correct one for a name that cannot be served gives 404.
    // The encoded slashes in the next name would climb two folders up, and it gets the same 404.
    EXPECT_EQ(archive("patch2.zip", "common.plist").status, 404);
    EXPECT_EQ(archive("..%2f..%2fsaves.db", "common.plist").status, 404);
    EXPECT_EQ(download(tables + "zip/patch1.zip").status, 404);
}

TEST_F(BucketTest, TheVersionFilesAnnounceThePackagedVersionsUntilAnUpdateIsPublished) {
    const test::TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "package");
    // The line break at the end must not reach the answer, where the number is followed directly
    // by a comma.
    writePrivateFile(folder.path() / "package/patch_version.txt", "3\n");
    writePrivateFile(folder.path() / "package/so_version.txt", "2");
    // The package files are written before the Bucket is made. The key given here is the one that
    // body signs with.
    Bucket bucket(folder.path() / "baked", folder.path() / "published", folder.path() / "package", "key");
    const auto body = [&](const std::string& file) {
        const std::string path = tables + file;
        const std::string signature = crypto::base64(crypto::hmacSha1("key", "GET&" + path + "&" + date));
        const HttpRequest request{.method = "GET",
                                  .path = path,
                                  .authorization = fmt::format("UPYUN {}:{}", Bucket::kOperator, signature),
                                  .date = date};
        const HttpReply reply = bucket.serve(request);
        // A failure becomes a text such as "status 404", so it can be compared in the same way as
        // a body.
        return reply.status == Status::Ok ? reply.body : fmt::format("status {}", static_cast<int>(reply.status));
    };
    // The patch, its archive's size and the library that it needs; the library and its archive's size.
    EXPECT_EQ(body("patch_version.txt"), "3,0,2");
    EXPECT_EQ(body("so_version.txt"), "2,0");
    // The sizes are those of the answers made up from the package: "3,0,2" has 5 bytes and "2,0"
    // has 3.
    EXPECT_THAT(body(""), testing::AllOf(testing::HasSubstr("patch_version.txt\tN\t5\t"),
                                         testing::HasSubstr("so_version.txt\tN\t3\t")));

    // From here on the published text is served as it is, while the library's file keeps
    // announcing the packaged version.
    bucket.publish("patch_version.txt", "4,100,2");
    EXPECT_EQ(body("patch_version.txt"), "4,100,2");
    EXPECT_EQ(body("so_version.txt"), "2,0");
    EXPECT_EQ(body("zip/patch_version.txt"), "status 404");
}

}  // namespace
}  // namespace server
