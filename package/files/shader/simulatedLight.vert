#version 300 es
// The darkness over a mine map: one square over the whole map, whose texture coordinates are the places that the
// fragment stage measures the lights in, from (0, 0) at the map's top-left corner to (1, 1) a side further on.
//
// Every pixel of the screen runs the fragment stage, so this one does what it can for it: the squared distance from a
// place p to a light at c is |p|² + (|c|² - 2 p·c), and the part in brackets is linear in p, so it is worked out
// here for each corner and comes to each pixel exact. Slots without a lamp (-99) come out far beyond any radius.
//
// The darkness is drawn in parts, each with the least that it needs. With DARK_ONLY defined this is the stage of the
// parts that no light reaches, which need nothing but their corners. With LAMP_PAIR defined it is that of the parts
// where at most two of the lamps can be the nearest: their slots, 0 to 5 or 6 for none, come as the red and green of
// the vertex colour, and only those two are handed on.
in vec3 a_position;
in vec4 a_color;
in vec2 a_texCoord;
uniform mat4 u_transform;

#ifdef DARK_ONLY

void main() { gl_Position = u_transform * vec4(a_position, 1.0); }

#else

uniform vec4 light_12;
uniform vec4 light_34;
uniform vec4 light_56;
uniform float lightRadius;
uniform vec2 playerLight;
uniform float playerRadius;
out vec2 v_place;
#ifndef LAMP_PAIR
out vec4 v_lamps;
#endif
// With LAMP_PAIR, its first two are the pair's lamps.
out vec3 v_lampsAndTorch;
flat out float v_lampReach;
flat out float v_torchReach;

float linearPart(vec2 light) { return dot(light, light) - 2.0 * dot(a_texCoord, light); }

#ifdef LAMP_PAIR
vec2 lampInSlot(float colour) {
    vec2 places[7] = vec2[7](light_12.xy, light_12.zw, light_34.xy, light_34.zw, light_56.xy, light_56.zw, vec2(-99.0));
    return places[clamp(int(colour * 255.0 + 0.5), 0, 6)];
}
#endif

void main() {
    gl_Position = u_transform * vec4(a_position, 1.0);
    v_place = a_texCoord;
#ifdef LAMP_PAIR
    v_lampsAndTorch =
        vec3(linearPart(lampInSlot(a_color.r)), linearPart(lampInSlot(a_color.g)), linearPart(playerLight));
#else
    v_lamps = vec4(linearPart(light_12.xy), linearPart(light_12.zw), linearPart(light_34.xy), linearPart(light_34.zw));
    v_lampsAndTorch = vec3(linearPart(light_56.xy), linearPart(light_56.zw), linearPart(playerLight));
#endif
    // One over the square of each radius; a torch that is out (-99) reaches nowhere.
    v_lampReach = 1.0 / max(lightRadius * lightRadius, 1e-12);
    v_torchReach = playerRadius > 0.0 ? 1.0 / (playerRadius * playerRadius) : 0.0;
}

#endif
