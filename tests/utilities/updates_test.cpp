// The update forms: the version page and its comparison, the on-line update against a web server on
// 127.0.0.1 (signed, tampered, wrong key, no key), the update folder, and the data-set list's buttons.

#include "fixture.h"

#include "datasets/systemupdates.h"
#include "platform/qt_services.h"
#include "support/modal_driver.h"
#include "support/program_end.h"
#include "support/widgets.h"
#include "updater/handover.h"
#include "utilities/restore.h"
#include "utilities/updates.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include <sodium.h>
#include <zip.h>

using platform::Answer;
using namespace utilities;
using namespace utilitiestest;

namespace {

TEST(VersionPage, LinesAreKnownByTheirFirstEightCharacters)
{
    // Key case is ignored and CRLF line ends are dropped. A key is eight characters with its
    // colon, so "SUBVER :" matches, while "SUBVER: " has its colon one place early and the C on
    // that line is passed over.
    const VersionPage page = readVersionPage("<html>\r\nproduct: Tarvik Office\r\nVERSION: 1.18\r\n"
                                             "VERSION: 1.20\r\nSUBVER : B\r\nSUBVER: C\r\n</html>");
    EXPECT_EQ(page.product, "Tarvik Office");
    EXPECT_EQ(page.version, "1.20");  // the last one counts
    EXPECT_EQ(page.subVersion, "B");  // "SUBVER: " is not the key
    EXPECT_TRUE(looksLikeVersion(page));
    // A version may not carry path characters. It ends up in the name of the archive to fetch
    // (1.20 and A give Tarvik120A.zip), so a page must not be able to steer that name elsewhere.
    EXPECT_FALSE(looksLikeVersion({"Tarvik", "1.20/../../x", "A"}));
    EXPECT_FALSE(looksLikeVersion({"Tarvik", "1.20", "A?"}));
}

// The comparison is by character, not by number, and stops at the length of the running version.
// Against 1.19E, 1.2A wins at its third character ('2' over '1'), 1.100A loses at its fourth ('0'
// under '9'), and 1.19E2 counts as equal because its extra character is never reached.
TEST(VersionPage, NewerByCharacterOverTheRunningVersionsLength)
{
    for (const char* newer : {"1.19F", "1.20", "1.2A"})
        EXPECT_TRUE(isNewerVersion(newer, "1.19E")) << newer;
    for (const char* notNewer : {"1.19E", "1.19E2", "1.19", "1.100A", "0.99Z"})
        EXPECT_FALSE(isNewerVersion(notNewer, "1.19E")) << notNewer;
}

// A web server on 127.0.0.1 answering each path from its table; any other path is "404".
class LocalServer {
public:
    // The server lives on the test's own thread, so it accepts and answers only while an event
    // loop runs there. The form under test has to keep one running while it waits for a reply.
    LocalServer()
    {
        // No port is named, so the system picks a free one. The address is therefore known only
        // after this call, and address() reads it back from the server.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                // The socket is still emitting its signal at this point, so its deletion is put
                // off to the event loop.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/tarvik/").arg(server_.serverPort()); }

    // Keys are full request paths with the leading slash, as they stand in the request line. Tests
    // may change the table between requests, since it is looked up anew for each one.
    QMap<QByteArray, QByteArray> pages;
    // Paths whose answer declares more than it sends and then keeps the line open, as a server
    // that would send without end does.
    QMap<QByteArray, qint64> endless;
    // Paths in order of arrival, including those answered with 404, so a test can prove that
    // something was not even asked for.
    QList<QByteArray> requested;

private:
    // Runs on each readyRead. A request may arrive in pieces, so the bytes are gathered per socket
    // until the blank line that ends the headers, and nothing is answered before that.
    void answer(QTcpSocket* socket)
    {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /tarvik/x HTTP/1.1" split at spaces has the path at index 1. The path is a copy,
        // which matters because the next line removes the entry that request refers to.
        const QByteArray path = request.split(' ').value(1);
        pending_.remove(socket);
        requested << path;
        const bool found = pages.contains(path);
        const QByteArray body = found ? pages.value(path) : QByteArray("not here");
        // The true body is sent under the larger declared length and the socket is left open, so
        // the client sees a download that is not yet complete.
        if (endless.contains(path)) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(endless.value(path)) + "\r\n\r\n"
                          + body);
            return;
        }
        socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ")
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Qt closes the connection only after the bytes still waiting have been written, so the
        // body is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

// Builds a zip with a single entry in a temporary folder and returns its bytes. The folder and the
// file vanish on return.
QByteArray zipHolding(const QString& entry, const QByteArray& content)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // The last argument 0 leaves the buffer with the caller. libzip reads it only when the archive
    // is closed, so content has to stay alive until then.
    zip_source_t* source = zip_source_buffer(archive, content.constData(), content.size(), 0);
    zip_file_add(archive, entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // Closing is what writes the archive to disk, so the file can be read back only after this.
    zip_close(archive);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

struct KeyPair {
    // Both buffers get their full size before the constructor body runs, because libsodium writes
    // through the bare pointers and does not resize anything.
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
    KeyPair()
    {
        // sodium_init gives 0 the first time, 1 when it was already done and -1 on failure. Later
        // key pairs in the same process get 1, so the test is for at least 0.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    // Makes a detached signature: the data stays as it is and the signature is served as a page of
    // its own. Its length is fixed, so the length output is passed as null.
    QByteArray sign(const QByteArray& data) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(data.constData()), data.size(),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
};

class OnlineUpdateTest : public UtilitiesTest {
protected:
    // Sets up the good case: running version 1.19E, a page offering 1.20 A, and an archive,
    // manifest and signature that agree. Each test then spoils one part. The archive must exist
    // before its manifest, which holds its size and hash.
    void SetUp() override
    {
        UtilitiesTest::SetUp();
        // The padding is deliberate input: the messages expected further down show the running
        // version as 1.19E, without the spaces.
        m.VERSION = "1.19      ";
        m.SUBVER = "E";
        m.UPDATELOCATION.clear();
        m.DOCLOCATION = "C:\\$WorkStation\\";
        server.pages["/tarvik/TarvikLatest.html"] = "<pre>\nPRODUCT: Tarvik\nVERSION: 1.20\nSUBVER : A\n</pre>\n";
        program = "new program " + QByteArray(2000, 'x');
        archive = zipHolding(programFileName(), program);
        server.pages["/tarvik/shdata/Tarvik120A.zip"] = archive;
        publish(manifest("1.20", "A", "Tarvik120A.zip", archive), maker);
        configure(maker.publicKey.toBase64());
    }

    // Size and hash are taken from the archive passed in, not from what the server holds. A test
    // can thus serve one archive under the manifest of another. The keys are eight characters
    // wide, as on the version page.
    static QByteArray manifest(const QByteArray& version, const QByteArray& subVersion, const QByteArray& name,
                               const QByteArray& archive)
    {
        return "PRODUCT: Tarvik\nVERSION: " + version + "\nSUBVER : " + subVersion + "\nARCHIVE: " + name
               + "\nSIZE   : " + QByteArray::number(archive.size())
               + "\nSHA256 : " + QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex() + "\n";
    }
    // The manifest and its signature where the update of the version page is looked for.
    void publish(const QByteArray& text, const KeyPair& signer)
    {
        server.pages["/tarvik/shdata/Tarvik120A.zip.manifest"] = text;
        server.pages["/tarvik/shdata/Tarvik120A.zip.manifest.sig"] = signer.sign(text);
    }

    // Rewrites the whole settings file, so a key from an earlier case does not linger. It takes
    // effect for the next form, as check() makes a new one each time.
    void configure(const QByteArray& key)
    {
        QFile settings(programFolder() + "/" + Installation::fileName());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Installation]\nMakerWebAddress=" + server.address().toUtf8() + "\nUpdatePublicKey=" + key
                       + "\n");
    }

    // A fresh form for each run. The tests look at the results straight after this returns, so
    // they rely on form.check() finishing the whole exchange, questions included.
    void check()
    {
        ONLINEUPDATE form;
        form.show();
        form.check();
    }
    QStringList tempFiles() const { return QDir(m.TEMPDIR).entryList(QDir::Files); }

    // The real HTTP client, against the server above.
    platform::ServicesOverride realHttp{
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, platform::qtServices().http, nullptr}};
    LocalServer server;
    KeyPair maker;
    QByteArray program;
    QByteArray archive;
};

TEST_F(OnlineUpdateTest, ASignedUpdateIsUnpackedAndHandedToTheUpdater)
{
    // Answers are queued before the run and used up in the order the questions come, so they must
    // match the expected messages in number and order.
    world.messages.answer(Answer::Yes);  // "Download Update"
    world.messages.answer(Answer::Ok);  // the updater is not in this test's program folder
    support::ProgramEnds ends;
    check();
    ASSERT_GE(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Download Update");
    EXPECT_EQ(world.messages.shown()[0].text,
              "There is an Update available (in Zip format).\nVersion :1.20 - A\nDo you want to install it");
    QFile placed(m.TEMPDIR + programFileName());
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), program);
    // The expected note is worked out from the file now lying in the temporary folder, so the note
    // has to describe the program as it was unpacked.
    EXPECT_EQ(handover::readNote(programFolder() + "/" + handover::noteName),
              handover::noteFor(programFileName(), QFileInfo(m.TEMPDIR + programFileName())));
    QFile handOver(programFolder() + "/Tarvik.PAR");
    ASSERT_TRUE(handOver.open(QIODevice::ReadOnly));
    EXPECT_EQ(handOver.readAll(), "C:\\$WorkStation\\");
    // The word itself is stored, not the path of the temporary folder.
    EXPECT_EQ(m.UPDATELOCATION, "TEMPDIR");
    EXPECT_EQ(rewrites, 1);
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown()[1].text, "Unable to locate the File/Page:" + m.WHEREAMI + handover::updaterName);
    // The program ends once even though the updater could not be found.
    EXPECT_EQ(ends.codes.size(), 1u);
}

// A download that the maker's key does not sign, with its version, is not written, unpacked or handed
// over; nor is an older release the maker signed in its day, served as the newer one; nor more
// than the manifest says.
TEST_F(OnlineUpdateTest, WhatTheMakerDidNotSignAsThisUpdateIsRefusedWithNothingChanged)
{
    const KeyPair stranger;
    const QByteArray older = zipHolding(programFileName(), "old program");
    const QString notSigned =
        "The update downloaded does not carry the maker's signature, so it has not been installed.";
    // Each row departs from the good case in one respect, and empty fields fall back to the good
    // value. A null signer means that the signature page is there but empty.
    const struct {
        const char* name;
        QByteArray served;
        QByteArray manifest;  // empty: the good one
        const KeyPair* signer;
        QByteArray key;  // empty: the maker's
        QString says;
    } cases[] = {
        {"tampered", zipHolding(programFileName(), "something else"), {}, &maker, {}, notSigned},
        {"signed by another", archive, {}, &stranger, {}, notSigned},
        {"another key", archive, {}, &maker, stranger.publicKey.toBase64(), notSigned},
        {"no signature", archive, {}, nullptr, {}, notSigned},
        {"an older release's manifest", older, manifest("1.18", "A", "Tarvik118A.zip", older), &maker, {}, notSigned},
        {"an older release signed under this name",
         older,
         manifest("1.18", "A", "Tarvik120A.zip", older),
         &maker,
         {},
         "The update offered is version 1.18 - A, which is not newer than this one (1.19E), so it has not been "
         "installed."},
        {"the running release",
         older,
         manifest("1.19", "E", "Tarvik120A.zip", older),
         &maker,
         {},
         "The update offered is version 1.19 - E, which is not newer than this one (1.19E), so it has not been "
         "installed."},
        {"more than the manifest says", archive + "trailing", {}, &maker, {}, "is larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.pages["/tarvik/shdata/Tarvik120A.zip"] = c.served;
        // The old scheme's signature of the archive alone proves nothing now.
        server.pages["/tarvik/shdata/Tarvik120A.zip.sig"] = maker.sign(c.served);
        const QByteArray text = c.manifest.isEmpty() ? manifest("1.20", "A", "Tarvik120A.zip", archive) : c.manifest;
        publish(text, c.signer ? *c.signer : maker);
        // Must follow publish(), which has just stored a valid signature by the maker.
        if (!c.signer)
            server.pages["/tarvik/shdata/Tarvik120A.zip.manifest.sig"] = "";
        configure(c.key.isEmpty() ? maker.publicKey.toBase64() : c.key);
        world.messages.answer(Answer::Yes);
        world.messages.answer(Answer::Ok);
        support::ProgramEnds ends;
        // Messages pile up over the cases, so each one is measured from here: the question whether
        // to install, then the refusal.
        const std::size_t before = world.messages.shown().size();
        check();
        ASSERT_EQ(world.messages.shown().size(), before + 2);
        EXPECT_TRUE(world.messages.shown().back().text.contains(c.says))
            << world.messages.shown().back().text.toStdString();
        EXPECT_TRUE(tempFiles().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(programFolder() + "/" + handover::noteName));
        EXPECT_TRUE(m.UPDATELOCATION.isEmpty());
        EXPECT_TRUE(world.shell.started().empty() && world.shell.opened().empty());
        EXPECT_TRUE(ends.codes.empty());
    }
    EXPECT_EQ(rewrites, 0);
}

// A server that would send without end is stopped once its answer passes the signed size.
TEST_F(OnlineUpdateTest, TheDownloadStopsAtTheSignedSize)
{
    // The cast comes first because shifting a plain int by 40 would be undefined. The body sent is
    // still the good archive of exactly the signed size, so only the declared length goes beyond
    // it.
    server.endless["/tarvik/shdata/Tarvik120A.zip"] = qint64(1) << 40;
    world.messages.answer(Answer::Yes);
    world.messages.answer(Answer::Ok);
    support::ProgramEnds ends;
    check();
    EXPECT_TRUE(world.messages.shown().back().text.contains("is larger than"))
        << world.messages.shown().back().text.toStdString();
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(ends.codes.empty());
}

TEST_F(OnlineUpdateTest, WithoutAKeyNothingIsAskedOrDownloaded)
{
    // A missing key and a value that cannot serve as a key end in the same message.
    for (const QByteArray& key : {QByteArray(), QByteArray("c2hvcnQ=")}) {
        configure(key);
        world.messages.answer(Answer::Ok);
        check();
        EXPECT_TRUE(
            world.messages.shown().back().text.startsWith("On-line updates are not set up on this installation"));
    }
    // Not even the version page was fetched, in either round.
    EXPECT_TRUE(server.requested.isEmpty());
}

// What the page says decides, before anything is downloaded.
TEST_F(OnlineUpdateTest, PagesThatOfferNoUpdate)
{
    // The product is judged as well as the version: 2.00 of another product is no update. A
    // version with path characters is treated like a page without information.
    const struct {
        const char* name;
        QByteArray page;  // empty: no page there
        const char* title;
        QString text;
    } cases[] = {
        {"up to date", "PRODUCT: Tarvik\nVERSION: 1.19\nSUBVER : E\n", "System up-to-date", "No Update found:\n"},
        {"another product", "PRODUCT: Vestry\nVERSION: 2.00\n", "Problem", "Update for WRONG PRODUCT found:\n"},
        {"no product", "VERSION: 2.00\n", "Problem?", "No Update Information found:\n"},
        {"no version", "PRODUCT: Tarvik\nVERSION: 2.00/../x\n", "Problem?", "No Update Information found:\n"},
        {"no page", "", "Problem?", "No Update Information found:\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.requested.clear();
        if (c.page.isEmpty())
            server.pages.remove("/tarvik/TarvikLatest.html");
        else
            server.pages["/tarvik/TarvikLatest.html"] = c.page;
        world.messages.answer(Answer::Ok);
        // A missing page brings two messages, the failed request and then the missing information,
        // so a second answer is needed.
        if (c.page.isEmpty())
            world.messages.answer(Answer::Ok);  // "Error:" first
        check();
        EXPECT_EQ(world.messages.shown().back().title, c.title);
        EXPECT_TRUE(world.messages.shown().back().text.startsWith(c.text));
        // Exactly one request, for the page itself; neither manifest nor archive was touched.
        EXPECT_EQ(server.requested, QList<QByteArray>{"/tarvik/TarvikLatest.html"});
    }
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(OnlineUpdateTest, ASignedArchiveWithoutTheProgramFileHandsNothingOver)
{
    // The entry sits in a folder inside the zip, so its name is not the bare program file name.
    // Manifest and signature are made anew to match, which leaves the entry name as the only thing
    // wrong.
    archive = zipHolding("bin/" + programFileName(), program);
    server.pages["/tarvik/shdata/Tarvik120A.zip"] = archive;
    publish(manifest("1.20", "A", "Tarvik120A.zip", archive), maker);
    world.messages.answer(Answer::Yes);
    world.messages.answer(Answer::Ok);
    support::ProgramEnds ends;
    check();
    EXPECT_EQ(world.messages.shown().back().text, "Unable to extract system executable successfully");
    EXPECT_TRUE(ends.codes.empty());
}

// Saves pictures of both forms for viewing and checks nothing about them. No update check is
// started.
TEST_F(OnlineUpdateTest, Picture)
{
    ONLINEUPDATE form;
    form.show();
    support::grabPng(&form, QDir::tempPath() + "/tarvik-utilities", "ONLINEUPDATE");
    CHECKUPDATELOCATION location;
    location.show();
    support::grabPng(&location, QDir::tempPath() + "/tarvik-utilities", "CHECKUPDATELOCATION");
}

// --- the update folder and the data-set list's buttons ---------------------------------------------------

TEST_F(UtilitiesTest, TheUpdateFolderIsKeptOnlyBySave)
{
    m.UPDATELOCATION = "/srv/updates/";
    {
        CHECKUPDATELOCATION form;
        form.show();
        // Clearing changes only what the form shows; leaving with Quit must not reach the stored
        // setting.
        support::clickButton(&form, "Clear");
        support::clickButton(&form, "Quit");
    }
    EXPECT_EQ(m.UPDATELOCATION, "/srv/updates/");
    EXPECT_EQ(rewrites, 0);
    CHECKUPDATELOCATION form;
    form.show();
    // The folder dialog takes its answer from this queue, so it has to be filled before the button
    // is pressed.
    world.files.answer(programFolder() + "/");
    support::clickButton(&form, "ChooseFolder");
    ASSERT_EQ(world.files.requests().size(), 1u);
    support::clickButton(&form, "Save");
    EXPECT_EQ(m.UPDATELOCATION, programFolder() + "/");
    EXPECT_EQ(rewrites, 1);
}

TEST_F(UtilitiesTest, TheDataSetListsUpdateButtonsOpenTheUpdateForms)
{
    // The list reaches the forms through this shared table of functions, so the test fills it with
    // the real forms before pressing the buttons.
    datasets::updateForms() = {[](QWidget* parent) { CHECKUPDATELOCATION(parent).exec(); },
                               [](QWidget* parent) { ONLINEUPDATE(parent).exec(); }};
    datasets::SYSTEMUPDATES list;
    list.show();
    for (const auto& [button, form] : {std::pair{"CheckUpdateLocation", "CHECKUPDATELOCATION"},
                                       std::pair{"CheckOnLineForUpdates", "ONLINEUPDATE"}}) {
        SCOPED_TRACE(button);
        bool opened = false;
        support::ModalDriver driver;
        // Has to be arranged before the click, because exec() does not return until the dialog is
        // closed, and the driver is what closes it.
        driver.expect<QDialog>(form, [&](QDialog* d) {
            opened = true;
            d->reject();
        });
        EXPECT_TRUE(support::clickButton(&list, button));
        EXPECT_TRUE(opened);
    }
    // The table outlives this test, so it is emptied again for the tests that follow.
    datasets::updateForms() = {};
}

}  // namespace
