#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

// The files of a zip package, in their order: an ODF text file as Qt's writer makes it.
struct PackageEntry
{
    QByteArray name;
    QByteArray data;
};

// The entries of a package our own writer made (stored or deflated, no encryption, no
// zip64); nothing when it is not one.
std::optional<std::vector<PackageEntry>> readZipPackage(const QByteArray& zip);

// A package of the entries in their order, each stored as it is (an ODF package wants its
// "mimetype" first and uncompressed; the pictures are compressed already).
QByteArray writeZipPackage(const std::vector<PackageEntry>& entries);
