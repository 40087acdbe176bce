#version 300 es
// Darkness everywhere but in soft, warm circles around the lit lamps and the avatar's torch. The squared distances
// come from the vertex stage, as |p|² plus a part that it has interpolated for each light.
//
// With DARK_ONLY defined it draws the parts that no light reaches, as the full stage draws them; with LAMP_PAIR, those
// where only the two lamps that the vertex stage hands on can be the nearest.
precision highp float;

out vec4 fragment;

const vec3 kDark = vec3(0.015, 0.012, 0.035);
const vec3 kWarm = vec3(1.0, 0.68, 0.34);
const float kDarkAlpha = 0.94;

#ifdef DARK_ONLY

void main() { fragment = vec4(kDark, kDarkAlpha); }

#else

in vec2 v_place;
#ifndef LAMP_PAIR
in vec4 v_lamps;
#endif
in vec3 v_lampsAndTorch;
flat in float v_lampReach;
flat in float v_torchReach;

void main() {
    float square = dot(v_place, v_place);
#ifdef LAMP_PAIR
    float nearestLamp = square + min(v_lampsAndTorch.x, v_lampsAndTorch.y);
#else
    vec2 pairs = min(v_lamps.xy, v_lamps.zw);
    float nearestLamp = square + min(min(pairs.x, pairs.y), min(v_lampsAndTorch.x, v_lampsAndTorch.y));
#endif
    // A torch that is out reaches nowhere: its share stays at 1.
    float torchShare = v_torchReach > 0.0 ? (square + v_lampsAndTorch.z) * v_torchReach : 1.0;
    float lampShare = nearestLamp * v_lampReach;
    if (min(lampShare, torchShare) >= 1.0) {
        fragment = vec4(kDark, kDarkAlpha);
        return;
    }
    // Each light is (1 - d² / r²)²: 1 in its middle, falling smoothly to 0 at its edge.
    float lamp = 1.0 - clamp(lampShare, 0.0, 1.0);
    float torch = 1.0 - clamp(torchShare, 0.0, 1.0);
    // The lamps and the torch together let through less darkness than either.
    float dark = (1.0 - lamp * lamp) * (1.0 - torch * torch);
    float light = 1.0 - dark;
    // The rim of a circle is tinted warm; its middle shows the cave as it is, a little warmed.
    float rim = light * dark * 4.0;
    vec3 colour = mix(kDark, kWarm, min(rim + light * 0.4, 1.0));
    fragment = vec4(colour, kDarkAlpha * dark + 0.16 * rim * light);
}

#endif
