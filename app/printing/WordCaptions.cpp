/*
 * Tells document formats apart by their bytes, fills captions in the XML of zip-packaged
 * documents, and builds a starting document in memory. FillDocumentCaptions passes the
 * text-bearing members to ReplaceCaptionsInXml, which walks the tags once, gathers each
 * paragraph's texts as segments with their byte positions, and turns changed segments into edits.
 * The edits are applied to the raw XML at the end, so markup and untouched texts keep their bytes.
 * Member data handed to libzip changes owner on success only, which decides who frees it on an
 * error path.
 */
#include "WordCaptions.h"

#include <zip.h>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "platform/base/Error.h"

namespace printing {

namespace {

bool startsWith(const QByteArray& bytes, const char* head, int n) {
    return bytes.size() >= n && std::equal(head, head + n, bytes.constData());
}

// The local name of a tag's name ("w:t" gives "t").
QByteArray localName(const QByteArray& name) {
    const int colon = name.indexOf(':');
    return colon < 0 ? name : name.mid(colon + 1);
}

// Turns the five named entities and decimal or hexadecimal character numbers into characters:
// "&#65;&#x26;B" gives "A&B". An unknown entity is kept as written.
QString unescapeXml(const QByteArray& raw) {
    const QString s = QString::fromUtf8(raw);
    if (!s.contains(QLatin1Char('&'))) return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('&')) {
            out += s[i];
            continue;
        }
        const int semi = s.indexOf(QLatin1Char(';'), i);
        // An ampersand with no semicolon after it is not an entity; the rest of the text is taken
        // over as it stands.
        if (semi < 0) {
            out += s.mid(i);
            break;
        }
        const QString ent = s.mid(i + 1, semi - i - 1);
        if (ent == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (ent == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (ent == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (ent == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (ent == QLatin1String("apos"))
            out += QLatin1Char('\'');
        else if (ent.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = ent.startsWith(QLatin1String("#x")) ? ent.mid(2).toUInt(&ok, 16)
                                                                  : ent.mid(1).toUInt(&ok, 10);
            if (ok) out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            out += s.mid(i, semi - i + 1);
        }
        i = semi;
    }
    return out;
}

QByteArray escapeXml(const QString& text) {
    QString s = text;
    // The ampersand goes first; replaced later, it would escape again the ampersands that the
    // other two replacements bring in.
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s.toUtf8();
}

// One stretch of character data of a paragraph.
struct Segment {
    // Byte positions in the raw XML, end exclusive; the text beside them is unescaped, so its
    // length need not match rawEnd - rawStart.
    int rawStart = 0, rawEnd = 0;
    QString text;
    bool changed = false;
    int tagNameEnd = -1;  // where xml:space may go in the text element's start tag
    bool preserves = true;
};

struct Edit {
    int start, end;
    QByteArray text;
};

// Replaces the captions in one stretch of texts that reads as one line.
void replaceInGroup(std::vector<Segment>& segs, const CaptionValues& values) {
    if (segs.empty()) return;
    // Captions are taken one after another over the texts as already changed, so a later caption
    // is also found inside an earlier one's value. Where one caption begins another, the longer
    // must come first: with XCAPREFERBY ahead, XCAPREFERBY2 would become its value followed by a
    // 2.
    for (const auto& [caption, value] : values) {
        if (caption.isEmpty()) continue;
        int from = 0;
        for (;;) {
            QString whole;
            for (const Segment& s : segs) whole += s.text;
            const int at = whole.indexOf(caption, from, Qt::CaseInsensitive);
            if (at < 0) break;
            int start = 0;
            size_t k = 0;
            // Finds the segment where the match begins; start is its offset in the joined text.
            // With the segments "for XCA", "PNA" and "ME.", the caption XCAPNAME and the value
            // Ann, the match is at 4, the first segment becomes "for Ann", the second is emptied
            // and the third keeps the full stop.
            while (k < segs.size() && (segs[k].text.isEmpty() || start + segs[k].text.size() <= at))
                start += segs[k].text.size(), ++k;
            int left = int(caption.size());
            const int offset = at - start;
            const int here = std::min(left, int(segs[k].text.size()) - offset);
            // The whole value goes into the segment where the caption begins and so takes that
            // run's format; the later segments only lose their share of the caption.
            segs[k].text = segs[k].text.left(offset) + value + segs[k].text.mid(offset + here);
            segs[k].changed = true;
            left -= here;
            for (size_t j = k + 1; left > 0 && j < segs.size(); ++j) {
                const int cut = std::min(left, int(segs[j].text.size()));
                if (cut == 0) continue;
                segs[j].text.remove(0, cut);
                segs[j].changed = true;
                left -= cut;
            }
            // The search goes on behind the inserted value, so a value that holds its own caption
            // is not replaced without end.
            from = at + int(value.size());
        }
    }
}

// Closes a group: no caption can reach across this point, and the list is left empty for the texts
// that follow in the same paragraph.
void flushGroup(std::vector<Segment>& segs, const CaptionValues& values, std::vector<Edit>& edits) {
    replaceInGroup(segs, values);
    for (const Segment& s : segs) {
        if (!s.changed) continue;
        edits.push_back({s.rawStart, s.rawEnd, escapeXml(s.text)});
        // Word drops blanks at the ends of a text element without xml:space, so a changed text
        // with a blank at an edge needs the attribute, inserted right after the tag's name.
        const bool edgeBlank =
            !s.text.isEmpty() && (s.text.front().isSpace() || s.text.back().isSpace());
        if (!s.preserves && edgeBlank && s.tagNameEnd >= 0)
            edits.push_back({s.tagNameEnd, s.tagNameEnd, QByteArray(" xml:space=\"preserve\"")});
    }
    segs.clear();
}

// The end of the tag starting at i ('<'), past its '>', minding quoted values.
int tagEnd(const QByteArray& xml, int i) {
    // A '>' between quotes belongs to an attribute's value and is passed over. A tag never closed
    // yields the size of the XML, which ends the caller's loop.
    char quote = 0;
    for (int j = i + 1; j < xml.size(); ++j) {
        const char c = xml[j];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return j + 1;
        }
    }
    return int(xml.size());
}

}  // namespace

DocumentKind DocumentKindOf(const QByteArray& bytes) {
    if (bytes.isEmpty()) return DocumentKind::Empty;
    if (startsWith(bytes, "\xD0\xCF\x11\xE0", 4)) return DocumentKind::OldBinary;
    if (!startsWith(bytes, "PK\x03\x04", 4)) return DocumentKind::Other;
    // The member names stand uncompressed in the package's headers.
    if (bytes.contains("word/document.xml")) return DocumentKind::OfficeOpenXml;
    // An OpenDocument package has its mimetype member first and uncompressed, so the member's name
    // and content stand side by side in the bytes; the name content.xml serves for packages
    // without that.
    if (bytes.contains("mimetypeapplication/vnd.oasis.opendocument") ||
        bytes.contains("content.xml"))
        return DocumentKind::OpenDocument;
    return DocumentKind::Other;
}

DocumentKind DocumentKindOfFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened counts as empty, so FillDocumentCaptions returns Empty for it
    // and raises nothing.
    if (!f.open(QIODevice::ReadOnly)) return DocumentKind::Empty;
    return DocumentKindOf(f.readAll());
}

QString DocumentExtension(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::OfficeOpenXml:
            return QStringLiteral(".docx");
        case DocumentKind::OpenDocument:
            return QStringLiteral(".odt");
        default:
            return QStringLiteral(".doc");
    }
}

QByteArray ReplaceCaptionsInXml(const QByteArray& xml, bool openDocument,
                                const CaptionValues& values) {
    std::vector<Edit> edits;
    // Paragraphs may nest (a text box inside a paragraph): each keeps its texts.
    std::vector<std::vector<Segment>> paragraphs;
    bool inText = false;
    int textTagNameEnd = -1;
    bool textPreserves = true;
    int i = 0;
    const int n = int(xml.size());
    while (i < n) {
        if (xml[i] != '<') {
            int j = xml.indexOf('<', i);
            if (j < 0) j = n;
            if (!paragraphs.empty() && (openDocument || inText)) {
                Segment s;
                s.rawStart = i, s.rawEnd = j;
                s.text = unescapeXml(xml.mid(i, j - i));
                s.tagNameEnd = openDocument ? -1 : textTagNameEnd;
                s.preserves = openDocument || textPreserves;
                paragraphs.back().push_back(std::move(s));
            }
            i = j;
            continue;
        }
        // Comments and CDATA sections may hold a '>' of their own, so they are skipped by their
        // own end marks before the general test for "<!" below. Text in a CDATA section is not
        // searched for captions.
        if (xml.mid(i, 4) == "<!--") {
            const int j = xml.indexOf("-->", i);
            i = j < 0 ? n : j + 3;
            continue;
        }
        if (xml.mid(i, 9) == "<![CDATA[") {
            const int j = xml.indexOf("]]>", i);
            i = j < 0 ? n : j + 3;
            continue;
        }
        const int end = tagEnd(xml, i);
        if (xml.mid(i, 2) == "<?" || xml.mid(i, 2) == "<!") {
            i = end;
            continue;
        }
        const bool closing = i + 1 < n && xml[i + 1] == '/';
        // An element closed in its own tag has no closing tag to follow: opening a paragraph for
        // it would leave the stack one too deep, and inText would stay on after an empty text
        // element.
        const bool selfClosing = end >= 2 && xml[end - 2] == '/';
        int nameStart = i + (closing ? 2 : 1), nameEnd = nameStart;
        while (nameEnd < end && !QChar::isSpace(uchar(xml[nameEnd])) && xml[nameEnd] != '>' &&
               xml[nameEnd] != '/')
            ++nameEnd;
        const QByteArray local = localName(xml.mid(nameStart, nameEnd - nameStart));
        const bool paragraph = local == "p" || (openDocument && local == "h");
        if (paragraph) {
            if (closing) {
                if (!paragraphs.empty()) {
                    // The texts gathered since the last tab or break are replaced now; then the
                    // enclosing paragraph, if there is one, becomes current again with its earlier
                    // texts intact.
                    flushGroup(paragraphs.back(), values, edits);
                    paragraphs.pop_back();
                }
            } else if (!selfClosing) {
                paragraphs.emplace_back();
            }
        } else if (!openDocument && local == "t") {
            inText = !closing && !selfClosing;
            if (inText) {
                textTagNameEnd = nameEnd;
                // An attribute already there, with whatever value, rules out adding a second,
                // which would make the XML malformed.
                textPreserves = xml.mid(nameEnd, end - nameEnd).contains("xml:space");
            }
        } else if (!paragraphs.empty() && (local == "tab" || local == "br" || local == "cr" ||
                                           local == "line-break" || local == "s")) {
            // A tab or a break parts the texts: a caption never spans one.
            flushGroup(paragraphs.back(), values, edits);
        }
        i = end;
    }
    if (edits.empty()) return xml;
    // Edits are applied from the end of the XML backwards, so the positions of those still to come
    // stay valid. They need sorting because an inner paragraph is flushed before the outer texts
    // that precede it.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.start > b.start; });
    QByteArray out = xml;
    for (const Edit& e : edits) out.replace(e.start, e.end - e.start, e.text);
    return out;
}

namespace {

// Discards the archive, and with it the pending changes, when an exception leaves
// FillDocumentCaptions; the file on disk then stays as it was.
struct ZipCloser {
    zip_t* z;
    ~ZipCloser() {
        if (z) zip_discard(z);
    }
};

bool fillsMember(const QString& name, DocumentKind kind) {
    if (kind == DocumentKind::OpenDocument)
        return name == QLatin1String("content.xml") || name == QLatin1String("styles.xml");
    // Matches word/document.xml, word/header1.xml or word/footer2.xml, but not
    // word/_rels/document.xml.rels.
    static const QRegularExpression part(
        QStringLiteral("^word/(document|header\\d*|footer\\d*)\\.xml$"));
    return part.match(name).hasMatch();
}

[[noreturn]] void packageError(const QString& path, const char* what) {
    throw base::Error(base::err::PathFileAccess, QStringLiteral("The document ") + path +
                                                     QStringLiteral(" cannot be filled: ") +
                                                     QString::fromUtf8(what));
}

}  // namespace

DocumentKind FillDocumentCaptions(const QString& path, const CaptionValues& values) {
    const DocumentKind kind = DocumentKindOfFile(path);
    if (kind != DocumentKind::OfficeOpenXml && kind != DocumentKind::OpenDocument) return kind;
    int error = 0;
    ZipCloser z{zip_open(QFile::encodeName(path).constData(), 0, &error)};
    if (!z.z) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const QByteArray what = zip_error_strerror(&e);
        zip_error_fini(&e);
        packageError(path, what.constData());
    }
    const zip_int64_t count = zip_get_num_entries(z.z, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const QString name = QString::fromUtf8(zip_get_name(z.z, zip_uint64_t(index), 0));
        if (!fillsMember(name, kind)) continue;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.z, zip_uint64_t(index), 0, &st) != 0)
            packageError(path, zip_strerror(z.z));
        zip_file_t* f = zip_fopen_index(z.z, zip_uint64_t(index), 0);
        if (!f) packageError(path, zip_strerror(z.z));
        QByteArray xml(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, xml.data(), st.size);
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) packageError(path, "a member cannot be read");
        const QByteArray filled =
            ReplaceCaptionsInXml(xml, kind == DocumentKind::OpenDocument, values);
        if (filled == xml) continue;
        // libzip reads the buffer only at zip_close, when filled is long gone, so it gets a malloc
        // copy; the final 1 in zip_source_buffer lets it free that copy.
        void* copy = malloc(size_t(filled.size()));
        memcpy(copy, filled.constData(), size_t(filled.size()));
        zip_source_t* src = zip_source_buffer(z.z, copy, zip_uint64_t(filled.size()), 1);
        if (!src) {
            free(copy);
            packageError(path, zip_strerror(z.z));
        }
        if (zip_file_replace(z.z, zip_uint64_t(index), src, 0) != 0) {
            zip_source_free(src);
            packageError(path, zip_strerror(z.z));
        }
        zip_set_file_compression(z.z, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    // The package is written here. On failure the handle stays open and ZipCloser discards it; on
    // success it is already freed, so z.z must be cleared before the destructor runs.
    if (zip_close(z.z) != 0) packageError(path, zip_strerror(z.z));
    z.z = nullptr;
    // Writing the changed package may put a new file at the path, so the owner-only permissions
    // are set after it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return kind;
}

const std::vector<CaptionField>& WordCaptionFields() {
    // Each description must begin with "for ", as StartingDocument cuts off its first four
    // characters to make the label.
    static const std::vector<CaptionField> fields = {
        {"XCAPLABDATE", "for Lab Date "},
        {"XCAPLABNO", "for Lab No "},
        {"XCAPNAME", "for Patient Name "},
        {"XCAPPATAGE", "for Age "},
        {"XCAPSEX", "for Sex "},
        {"XCAPAGESEX", "for Age / Sex "},
        {"XCAPPATNO", "for Patient No "},
        {"XCAPREFERBY", "for Referred By "},
        {"XCAPREFERBY2", "for Second Referred By "},
        {"XCAPREFERBY3", "for Third Referred By "},
        {"XCAPGNAME", "for Father's / Husband's Name "},
        {"XCAPTELNO", "for Telephone No "},
        {"XCAPMRDNO", "for MRD No "},
        {"XCAPMRDTYPE", "for MRD Type "},
        {"XCAPPATIENTCODE", "for Patient Code "},
        {"XCAPRECTNO", "for Receipt No "},
        {"XCAPPANEL", "for Panel "},
        {"XCAPCASHCREDIT", "for Cash / Credit "},
        {"XCAPIMAGENO", "for Image No "},
        {"XCAPPERFORMBY", "for Performed By "},
        {"XCAPREPORTTIME", "for Report Time "},
        {"XCAPSAMPLEDATE", "for Sample Date "},
        {"XCAPROOMNO", "for Room No "},
    };
    return fields;
}

namespace {

void addMember(zip_t* z, const char* name, const QByteArray& bytes) {
    // Same ownership as in FillDocumentCaptions: the copy must last until zip_close, and on
    // failure it is freed through the source if one was made, otherwise directly.
    void* copy = malloc(size_t(bytes.size()));
    memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
    if (!src || zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8) < 0) {
        if (src)
            zip_source_free(src);
        else
            free(copy);
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("The starting document cannot be made"));
    }
}

QByteArray paragraph(const QString& text) {
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + escapeXml(text) + "</w:t></w:r></w:p>";
}

}  // namespace

QByteArray StartingDocument() {
    static QByteArray made;
    if (!made.isEmpty()) return made;
    QByteArray body;
    for (const CaptionField& f : WordCaptionFields()) {
        // Turns "for Lab Date " into "Lab Date", which gives the line "Lab Date: XCAPLABDATE".
        QString label = QString::fromLatin1(f.description).mid(4).trimmed();
        body += paragraph(label + QStringLiteral(": ") + QLatin1String(f.caption));
    }
    body += paragraph(QString());
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body>" +
        body +
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
        "w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
        "</w:sectPr></w:body></w:document>";
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>";
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* z = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &err) : nullptr;
    zip_error_fini(&err);
    if (!z) {
        if (buffer) zip_source_free(buffer);
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("The starting document cannot be made"));
    }
    // zip_close drops the archive's own reference to the buffer; this extra one keeps the finished
    // bytes readable afterwards and is given up by the zip_source_free calls below.
    zip_source_keep(buffer);
    addMember(z, "[Content_Types].xml", types);
    addMember(z, "_rels/.rels", rels);
    addMember(z, "word/document.xml", document);
    if (zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(buffer);
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("The starting document cannot be made"));
    }
    zip_stat_t st;
    zip_stat_init(&st);
    QByteArray out;
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(qsizetype(st.size));
        zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    made = out;
    return made;
}

}  // namespace printing
