#pragma once

#include <string_view>

namespace Kestrow::Framework::Animation {

// The kinds of work one animation description does. The values are the designers' own
// numbers: descriptions written down elsewhere refer to them.
enum class AnimationType : int { Rotation = 0, Position = 1, Color = 2, Scale = 3 };

enum class AnimationPositionType : int {
    None = 0,
    ObjectWithOffset = 1,  // towards (or from) another object's position plus an offset
    Point = 2,             // towards (or from) a point
    PointToPoint = 3,      // between two designer points, as given
    Force = 4,             // a constant velocity on the physics body
    ForceWithCurve = 5,    // a velocity along the curve on the physics body
    UI_PointToPoint = 6,   // between two anchored positions, as given
    UI_Point = 7,          // towards (or from) an anchored position
};

enum class AnimationColorType : int { None = 0, Fade = 1, HueShift = 2, ColorShift = 3 };

// What a hue or colour shift writes to.
enum class AnimationColorShiftType : int { None = 0, Text = 1, Image = 2, Material = 3 };

// What a colour animation's targets are.
enum class AnimationMaterialType : int {
    None = 0,
    Image = 1,
    Particle = 2,
    Mesh = 3,
    Other = 4,
    Text = 5,
};

// TO plays from the current value to the designer value; FROM from the designer value back
// to the current one.
enum class ToOrFrom : int { TO = 0, FROM = 1 };

// Restart plays every loop in the same direction; yoyo turns round at each end.
enum class LoopType : int { Restart = 0, yoyo = 1 };

// Kept for descriptions that name it; the animators read `isRelative` instead.
enum class LerpRelative : int { Relative = 0, Absolute = 1 };

// The colour properties a material description can name; Other leaves `materialId` as the
// designer wrote it.
enum class MaterialColorName : int {
    _Color = 0,
    _Color2 = 1,
    _EmissionColor = 2,
    _TintColor = 3,
    _SpecColor = 4,
    _ReflectColor = 5,
    Other = 6,
};

// The property name a MaterialColorName stands for ("_Color" …); empty for Other.
constexpr std::string_view MaterialColorNameText(MaterialColorName name) {
    switch (name) {
        case MaterialColorName::_Color:
            return "_Color";
        case MaterialColorName::_Color2:
            return "_Color2";
        case MaterialColorName::_EmissionColor:
            return "_EmissionColor";
        case MaterialColorName::_TintColor:
            return "_TintColor";
        case MaterialColorName::_SpecColor:
            return "_SpecColor";
        case MaterialColorName::_ReflectColor:
            return "_ReflectColor";
        case MaterialColorName::Other:
            return {};
    }
    return {};
}

}  // namespace Kestrow::Framework::Animation
