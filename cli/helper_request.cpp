/*
 * Packs a HelperRequest into one JSON text and unpacks it on the helper's side.
 * EncodeHelperRequest writes the notes as hex of composition records under "piece" or as MusicXML
 * under "score"; DecodeHelperRequest has PieceOfRequest choose the reader by which key is there,
 * then lays the length, key, mode and shown flag from the JSON over the piece it read. The two
 * must agree on key names, since a key missing on the way in refuses the whole request. Broken
 * text, bad hex and a piece that fails its checks come back as nothing.
 */
#include "cli/helper_request.h"

#include <span>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "exchange/musicxml_reader.h"
#include "exchange/musicxml_writer.h"
#include "model/record_grid.h"
#include "storage/composition_file.h"

namespace discant::cli {

namespace {

using Json = nlohmann::json;

constexpr char kHexDigits[] = "0123456789abcdef";

// Two lower-case digits a byte, the high four bits first: the byte 47 (0x2f) becomes "2f".
std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(2 * bytes.size());
    for (std::uint8_t byte : bytes) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xf];
    }
    return text;
}

// The inverse of Hex, and as narrow: an odd length, a capital A to F or any other stray character
// gives nothing. "2f" is 2 * 16 + 15 = 47. Empty text is valid and gives an empty vector.
std::optional<std::vector<std::uint8_t>> Bytes(const std::string& hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

}  // namespace

std::string EncodeHelperRequest(const HelperRequest& request) {
    const Piece& c = request.piece;
    Json json = {
        {"lengthOfPiece", c.lengthOfPiece},
        {"keyNumber", c.keyNumber},
        {"keyModeNumber", c.mode},
        {"solutionFound", c.counterpointShown ? 1 : 0},
        {"tempo", request.settings.tempo},
        {"velocity", request.settings.velocity},
        {"instrument", request.settings.instrument},
        {"transpose", request.settings.transpose},
        {"sopranoOn", request.switches.sopranoOn},
        {"bassOn", request.switches.bassOn},
        {"harmonicRow", request.harmonicRow},
        {"melodicRow", request.melodicRow},
        {"format", request.format},
        {"title", request.title},
        // A path is bytes, which JSON text cannot carry as they are.
        {"output", Hex({reinterpret_cast<const std::uint8_t*>(request.output.data()),
                        request.output.size()})},
    };
    // The notes travel in one of Discant's files, so the helper reads them with its checks.
    if (RecordsCannotHold(c)) {
        // One of the two keys is written, never both; PieceOfRequest looks for "score" first.
        json["score"] = MusicXmlText(c, {});
    } else {
        json["piece"] = Hex(EncodeCompositionFile(c));
    }
    // dump() throws on a string that is not UTF-8, so the title must be UTF-8 by the time it gets
    // here.
    return json.dump();
}

namespace {

// The piece of a request's file: composition records or a score.
std::optional<Piece> PieceOfRequest(const Json& json) {
    if (json.contains("score")) {
        const std::string score = json.at("score").get<std::string>();
        auto read = ReadMusicXml(
            std::span(reinterpret_cast<const std::uint8_t*>(score.data()), score.size()));
        const auto* imported = std::get_if<ImportedPiece>(&read);
        if (imported == nullptr) return std::nullopt;
        return imported->piece;
    }
    const auto bytes = Bytes(json.at("piece").get<std::string>());
    if (!bytes) return std::nullopt;
    auto decoded = DecodeCompositionFile(*bytes);
    if (auto* piece = std::get_if<Piece>(&decoded)) return std::move(*piece);
    return std::nullopt;
}

}  // namespace

std::optional<HelperRequest> DecodeHelperRequest(const std::string& text) {
    try {
        const Json json = Json::parse(text);
        std::optional<Piece> piece = PieceOfRequest(json);
        if (!piece) return std::nullopt;
        HelperRequest request;
        Piece& c = request.piece;
        // The move comes first: it replaces the whole piece, so fields read from the JSON before
        // it would be lost.
        c = std::move(*piece);
        json.at("lengthOfPiece").get_to(c.lengthOfPiece);
        json.at("keyNumber").get_to(c.keyNumber);
        json.at("keyModeNumber").get_to(c.mode);
        int shown = 0;
        json.at("solutionFound").get_to(shown);
        c.counterpointShown = shown != 0;
        // Checked after the overlay, so that the notes are judged together with the length, key
        // and mode they will be used with.
        if (PieceFault(c)) return std::nullopt;
        json.at("tempo").get_to(request.settings.tempo);
        json.at("velocity").get_to(request.settings.velocity);
        json.at("instrument").get_to(request.settings.instrument);
        json.at("transpose").get_to(request.settings.transpose);
        json.at("sopranoOn").get_to(request.switches.sopranoOn);
        json.at("bassOn").get_to(request.switches.bassOn);
        json.at("harmonicRow").get_to(request.harmonicRow);
        json.at("melodicRow").get_to(request.melodicRow);
        json.at("format").get_to(request.format);
        json.at("title").get_to(request.title);
        const auto output = Bytes(json.at("output").get<std::string>());
        if (!output) return std::nullopt;
        request.output.assign(output->begin(), output->end());
        return request;
    } catch (const Json::exception&) {
        // parse() throws on broken text, at() on a missing key and get_to() on a value of the
        // wrong type; all of these are Json::exception and end here.
        return std::nullopt;
    }
}

}  // namespace discant::cli
