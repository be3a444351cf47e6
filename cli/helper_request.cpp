#include "cli/helper_request.h"

#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "exchange/musicxml_reader.h"
#include "exchange/musicxml_writer.h"
#include "storage/composition_file.h"

namespace discant::cli {

namespace {

using Json = nlohmann::json;

constexpr char kHexDigits[] = "0123456789abcdef";

std::string Hex(const CompositionFileImage& image) {
    std::string text;
    text.reserve(2 * image.size());
    for (std::uint8_t byte : image) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xf];
    }
    return text;
}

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
    const Composition& c = request.composition;
    // The grid travels as a composition file, so the helper reads it with the program's checks.
    Json json = {
        {"piece", Hex(EncodeCompositionFile(c.playHead, c.note))},
        {"lengthOfPiece", c.lengthOfPiece},
        {"keyNumber", c.keyNumber},
        {"keyModeNumber", c.keyModeNumber},
        {"solutionFound", c.solutionFound},
        {"tempo", request.settings.tempo},
        {"velocity", request.settings.velocity},
        {"instrument", request.settings.instrument},
        {"transpose", request.settings.transpose},
        {"sopranoOn", request.switches.sopranoOn},
        {"bassOn", request.switches.bassOn},
        {"harmonicRow", request.harmonicRow},
        {"melodicRow", request.melodicRow},
        {"format", request.format},
        {"output", request.output},
    };
    if (request.piece) json["score"] = MusicXmlText(*request.piece, {});
    return json.dump();
}

std::optional<HelperRequest> DecodeHelperRequest(const std::string& text) {
    try {
        const Json json = Json::parse(text);
        const auto bytes = Bytes(json.at("piece").get<std::string>());
        if (!bytes) return std::nullopt;
        const auto decoded = DecodeCompositionFile(*bytes);
        const auto* contents = std::get_if<CompositionFileContents>(&decoded);
        if (contents == nullptr) return std::nullopt;
        HelperRequest request;
        Composition& c = request.composition;
        c.note = contents->note;
        c.playHead = contents->count;
        json.at("lengthOfPiece").get_to(c.lengthOfPiece);
        json.at("keyNumber").get_to(c.keyNumber);
        json.at("keyModeNumber").get_to(c.keyModeNumber);
        json.at("solutionFound").get_to(c.solutionFound);
        if (c.lengthOfPiece < 0 || c.lengthOfPiece >= kPositions) return std::nullopt;
        json.at("tempo").get_to(request.settings.tempo);
        json.at("velocity").get_to(request.settings.velocity);
        json.at("instrument").get_to(request.settings.instrument);
        json.at("transpose").get_to(request.settings.transpose);
        json.at("sopranoOn").get_to(request.switches.sopranoOn);
        json.at("bassOn").get_to(request.switches.bassOn);
        json.at("harmonicRow").get_to(request.harmonicRow);
        json.at("melodicRow").get_to(request.melodicRow);
        json.at("format").get_to(request.format);
        json.at("output").get_to(request.output);
        if (json.contains("score")) {
            const std::string score = json.at("score").get<std::string>();
            auto read = ReadMusicXml(
                std::span(reinterpret_cast<const std::uint8_t*>(score.data()), score.size()));
            const auto* imported = std::get_if<ImportedPiece>(&read);
            if (imported == nullptr) return std::nullopt;
            request.piece = imported->piece;
        }
        return request;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

}  // namespace discant::cli
