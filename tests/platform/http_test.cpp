/*
 * Checks the real HTTP service against a small web server in the same process, so no outside
 * network is needed. The server collects a request per socket until its headers are complete, then
 * sends a fixed reply or stays silent. Server and client share one thread, so the server can
 * answer only while get() lets events run. The cases cover a page, a redirect, an error status, a
 * timeout and a refused connection.
 */
#include "platform/qt_services.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A web server on 127.0.0.1 with a few fixed pages; "/silent" takes the request and never answers.
class LocalServer {
public:
    LocalServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QString::fromLatin1(path)));
    }

private:
    static void answer(QTcpSocket* socket)
    {
        // A request may arrive in pieces, so they are gathered per socket until the blank line
        // that ends the headers.
        QByteArray& request = pending()[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        // request refers into the hash and must not be used after this; path is a copy and stays
        // valid.
        pending().remove(socket);
        QByteArray reply;
        if (path == "/page")
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\nhello there";
        else if (path == "/moved")
            reply = "HTTP/1.1 302 Found\r\nLocation: /page\r\nContent-Length: 0\r\n\r\n";
        else if (path == "/missing")
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 8\r\nConnection: close\r\n\r\nnot here";
        // Without a reply the connection stays open, so the client has to run into its own
        // timeout, 300 ms for /silent.
        if (reply.isEmpty())
            return;
        socket->write(reply);
        socket->disconnectFromHost();
    }
    static QHash<QTcpSocket*, QByteArray>& pending()
    {
        static QHash<QTcpSocket*, QByteArray> requests;
        return requests;
    }

    QTcpServer server_;
};

}  // namespace

TEST(Http, GetAnswersWithStatusBodyAndError)
{
    LocalServer server;
    quint16 closedPort = 0;
    {
        // Listening briefly gets a free port number from the system. closed is destroyed at the
        // end of the block, which leaves a port nobody listens on.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        closedPort = closed.serverPort();
    }
    struct Case {
        const char* name;
        QUrl url;
        int timeoutMs;
        int status;
        QByteArray body;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"page", server.url("/page"), 5000, 200, "hello there", true},
        {"redirect followed", server.url("/moved"), 5000, 200, "hello there", true},
        {"not found", server.url("/missing"), 5000, 404, "not here", false},
        {"no answer in time", server.url("/silent"), 300, 0, "", false},
        {"nobody listening", QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(closedPort)), 5000, 0, "", false},
    };
    platform::QtHttp http;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::HttpReply reply = http.get(c.url, c.timeoutMs);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(reply.ok(), c.ok);
        EXPECT_EQ(reply.error.isEmpty(), c.ok) << reply.error.toStdString();
    }
}
