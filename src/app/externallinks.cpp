/*
 * Opens a link only if its text equals a listed address, and then only if it also parses strictly
 * as an https URL.
 */
#include "externallinks.h"

#include <QDesktopServices>
#include <QUrl>

ExternalLinks::ExternalLinks(QObject *parent)
    : QObject(parent)
{
}

QString ExternalLinks::operatorWebsite()
{
    return QStringLiteral("https://argos-system.cls.fr/");
}

QStringList ExternalLinks::allowed()
{
    return { operatorWebsite() };
}

bool ExternalLinks::open(const QString &url)
{
    // Whole strings are compared, so even a missing final slash is refused.
    if (!allowed().contains(url))
        return false;
    const QUrl link(url, QUrl::StrictMode);
    if (!link.isValid() || link.scheme() != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(link);
}
