#pragma once

#include <array>
#include <string>
#include <string_view>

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

// What reading a sprite file gives: a picture, or the toolkit's message for the failure.
struct SpriteResult {
    PicturePtr picture;
    std::string error;
};

}  // namespace kiemurala
