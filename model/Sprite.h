#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Kind.h"
#include "model/Picture.h"

namespace kiemurala {

// The nine sprite files of the asset folder.
enum class Sprite { Head, Segment, Apple, Block, Brick, Man, Candy, Fireball, Explosion };

inline constexpr std::array<Sprite, 9> AllSprites{Sprite::Head,  Sprite::Segment,  Sprite::Apple,
                                                  Sprite::Block, Sprite::Brick,    Sprite::Man,
                                                  Sprite::Candy, Sprite::Fireball, Sprite::Explosion};

// File names, UTF-8, letter case as the game reads them.
constexpr std::string_view spriteFileName(Sprite sprite) {
    switch (sprite) {
        case Sprite::Head:
            return "Punainen10x10Pää.bmp";
        case Sprite::Segment:
            return "Punainen10x10Pallo.bmp";
        case Sprite::Apple:
            return "Punainen10x10Omppu.bmp";
        case Sprite::Block:
            return "Palikka10x10.bmp";
        case Sprite::Brick:
            return "Tiili10x10.bmp";
        case Sprite::Man:
            return "Ukko10x10.bmp";
        case Sprite::Candy:
            return "Karkki10x10.bmp";
        case Sprite::Fireball:
            return "tulipallo10x10.bmp";
        case Sprite::Explosion:
            return "rajahdys10x10.bmp";
    }
    return {};
}

// The sprite an object of a kind shows (every segment but the head the body's;
// a spent fireball keeps its fireball's); none for kind 0.
constexpr std::optional<Sprite> spriteOfKind(std::int32_t kind) {
    switch (kind) {
        case Kind::Segment:
            return Sprite::Segment;
        case Kind::Apple:
            return Sprite::Apple;
        case Kind::Block:
            return Sprite::Block;
        case Kind::Brick:
            return Sprite::Brick;
        case Kind::Fireball:
        case Kind::SpentFireball:
            return Sprite::Fireball;
        case Kind::Explosion:
            return Sprite::Explosion;
        case Kind::Man:
            return Sprite::Man;
        case Kind::Candy:
            return Sprite::Candy;
        default:
            return std::nullopt;
    }
}

// What reading a sprite file gives: a picture, or the toolkit's message for the failure.
struct SpriteResult {
    PicturePtr picture;
    std::string error;
};

}  // namespace kiemurala
