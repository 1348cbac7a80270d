/*
 * Defines the base that script translators derive from, the keyword table they compare names with,
 * and inline helpers for moving through the abstract tree. Control runs down the tree: a
 * translator passes children on through delegateChildren or puTranslateChildren, processObjectNode
 * finds the translator for a nested object, and the property functions turn values into engine
 * types. The base holds no data, so what a translation has built travels through the nodes: the
 * context of a parent node is what parentContext gives to the translator of a child. For that, the
 * context must be set before the children are translated.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "extensions/particle3d/PUScriptCompiler.h"

namespace kiln
{

// The value forms a property can be checked against.
enum class PUValueType : int
{
    // One atom that parseFloat accepts. Text behind the number does not matter, so "0.5" and
    // "0.5s" both pass as 0.5, while "fast" and a pair such as "1 2" fail.
    Real = 0,
    // One atom with any text at all. The form does not look for "true" or "false", so a word such
    // as "yes" passes here and readBool then turns it into false.
    Bool,
    // One atom that begins, after blanks and an optional '+', with a digit. "12.7" passes and
    // reads as 12 because the digits end at the point; "-1" and ".5" fail.
    UInt,
    // One atom with an optional single sign before its first digit. "-3" passes and "--3" fails;
    // the fraction of "2.9" is ignored, so it reads as 2 and is not rounded.
    Int,
    // One value of whatever node kind, since the check only counts. A single value that is no atom
    // passes the check and is refused afterwards by readString, so code that uses checkProperty
    // alone still has to test the node.
    String,
    // Exactly two atoms that read as numbers. Too few and too many are treated alike: "1" and "1 2
    // 3" both fail, so surplus values are not dropped silently.
    Vec2,
    // Exactly three numeric atoms, all tested before one is stored. "0 1 up" fails as a whole
    // because its last value is no number.
    Vec3,
    // Exactly four numeric atoms, stored in the order x, y, z, w. The check is the same one as for
    // Quaternion, so passing it does not tell which of the two orders the values are meant in.
    Vec4,
    // Three or four values, counted without a look at their content. Unlike the vector forms this
    // one says nothing about numbers, so the reading step after it can still fail and its result
    // has to be tested.
    Colour,
    // Four numeric atoms with w in front: "1 0 0 0" is the identity rotation, with w = 1. Reading
    // the same values as a Vec4 would put the 1 in x. A new form added after this one also needs a
    // case in checkProperty, which answers false for kinds its switch does not list.
    Quaternion,
};

// The keywords translators compare class words and property names with, exactly and case-sensitively.
// The table has 1000 entries: the 423 keywords, then empty ones. "point", "start_texture_coords_range"
// and "end_texture_coords_range" are listed twice.
inline constexpr std::size_t PU_KEYWORD_COUNT = 423;
// Entries are views of string literals, which live as long as the program, so a view taken from
// the table can be kept freely. A new keyword must come before the empty entries and
// PU_KEYWORD_COUNT must grow with it, because puKeyword searches only that many entries. Entries
// that differ in case are separate words: "box" and "Box" both occur. Spelling counts too; the
// table has "colour" and no "color".
inline constexpr std::array<std::string_view, 1000> PU_KEYWORDS = {"group_mask",
                                                                   "acceleration",
                                                                   "max_increment",
                                                                   "min_increment",
                                                                   "number_of_iterations",
                                                                   "colour_change",
                                                                   "initial_colour",
                                                                   "random_initial_colour",
                                                                   "use_vertex_colours",
                                                                   "use_own_rotation",
                                                                   "max_deviation",
                                                                   "time_step",
                                                                   "box_width",
                                                                   "box_height",
                                                                   "box_depth",
                                                                   "velocity",
                                                                   "speed",
                                                                   "rotation_speed",
                                                                   "rotation",
                                                                   "rotation_axis",
                                                                   "normal",
                                                                   "step",
                                                                   "number_of_segments",
                                                                   "max_elements",
                                                                   "update_interval",
                                                                   "distance_threshold",
                                                                   "material",
                                                                   "mesh_name",
                                                                   "radius",
                                                                   "enabled",
                                                                   "position",
                                                                   "keep_local",
                                                                   "less_than",
                                                                   "greater_than",
                                                                   "equals",
                                                                   "visual_particle",
                                                                   "emitter_particle",
                                                                   "affector_particle",
                                                                   "technique_particle",
                                                                   "system_particle",
                                                                   "point",
                                                                   "vertex",
                                                                   "increase",
                                                                   "alias",
                                                                   "use_alias",
                                                                   "since_start_system",
                                                                   "system",
                                                                   "iteration_interval",
                                                                   "nonvisible_update_timeout",
                                                                   "fixed_timeout",
                                                                   "lod_distances",
                                                                   "main_camera_name",
                                                                   "smooth_lod",
                                                                   "fast_forward",
                                                                   "scale",
                                                                   "scale_velocity",
                                                                   "scale_time",
                                                                   "tight_bounding_box",
                                                                   "category",
                                                                   "technique",
                                                                   "visual_particle_quota",
                                                                   "emitted_emitter_quota",
                                                                   "emitted_affector_quota",
                                                                   "emitted_technique_quota",
                                                                   "emitted_system_quota",
                                                                   "lod_index",
                                                                   "default_particle_width",
                                                                   "default_particle_height",
                                                                   "default_particle_depth",
                                                                   "spatial_hashing_cell_dimension",
                                                                   "spatial_hashing_cell_overlap",
                                                                   "spatial_hashtable_size",
                                                                   "spatial_hashing_update_interval",
                                                                   "max_velocity",
                                                                   "renderer",
                                                                   "render_queue_group",
                                                                   "sorting",
                                                                   "texture_coords_define",
                                                                   "texture_coords_rows",
                                                                   "texture_coords_set",
                                                                   "texture_coords_columns",
                                                                   "use_soft_particles",
                                                                   "soft_particles_contrast_power",
                                                                   "soft_particles_scale",
                                                                   "soft_particles_delta",
                                                                   "emitter",
                                                                   "direction",
                                                                   "orientation",
                                                                   "range_start_orientation",
                                                                   "range_end_orientation",
                                                                   "start_orientation_range",
                                                                   "end_orientation_range",
                                                                   "duration",
                                                                   "repeat_delay",
                                                                   "emits",
                                                                   "angle",
                                                                   "emission_rate",
                                                                   "time_to_live",
                                                                   "mass",
                                                                   "start_texture_coords",
                                                                   "end_texture_coords",
                                                                   "start_texture_coords_range",
                                                                   "end_texture_coords_range",
                                                                   "texture_coords",
                                                                   "start_colour_range",
                                                                   "end_colour_range",
                                                                   "colour",
                                                                   "all_particle_dimensions",
                                                                   "particle_width",
                                                                   "particle_height",
                                                                   "particle_depth",
                                                                   "auto_direction",
                                                                   "force_emission",
                                                                   "affector",
                                                                   "mass_affector",
                                                                   "exclude_emitter",
                                                                   "affect_specialisation",
                                                                   "special_default",
                                                                   "special_ttl_increase",
                                                                   "special_ttl_decrease",
                                                                   "observer",
                                                                   "observe_particle_type",
                                                                   "observe_interval",
                                                                   "observe_until_event",
                                                                   "handler",
                                                                   "behaviour",
                                                                   "extern",
                                                                   "attachable_distance_threshold",
                                                                   "control_point",
                                                                   "min",
                                                                   "max",
                                                                   "oscillate_frequency",
                                                                   "oscillate_phase",
                                                                   "oscillate_base",
                                                                   "oscillate_amplitude",
                                                                   "oscillate_type",
                                                                   "dyn_oscillate",
                                                                   "dyn_random",
                                                                   "dyn_curved_linear",
                                                                   "dyn_curved_spline",
                                                                   "sine",
                                                                   "square",
                                                                   "camera_dependency",
                                                                   "beam_update_interval",
                                                                   "beam_max_elements",
                                                                   "beam_deviation",
                                                                   "beam_number_segments",
                                                                   "beam_jump_segments",
                                                                   "beam_texcoord_direction",
                                                                   "beam_vertex_colours",
                                                                   "tcd_u",
                                                                   "tcd_v",
                                                                   "billboard_type",
                                                                   "billboard_origin",
                                                                   "billboard_rotation_type",
                                                                   "common_direction",
                                                                   "common_up_vector",
                                                                   "point_rendering",
                                                                   "accurate_facing",
                                                                   "oriented_common",
                                                                   "oriented_self",
                                                                   "oriented_shape",
                                                                   "perpendicular_common",
                                                                   "perpendicular_self",
                                                                   "top_left",
                                                                   "top_center",
                                                                   "top_right",
                                                                   "center_left",
                                                                   "center_right",
                                                                   "center",
                                                                   "bottom_left",
                                                                   "bottom_center",
                                                                   "bottom_right",
                                                                   "texcoord",
                                                                   "entity_renderer_mesh_name",
                                                                   "entity_orientation_type",
                                                                   "ent_oriented_self",
                                                                   "ent_oriented_self_mirrored",
                                                                   "ent_oriented_shape",
                                                                   "light_renderer_light_type",
                                                                   "light_renderer_queue_group",
                                                                   "light_renderer_specular",
                                                                   "light_renderer_att_range",
                                                                   "light_renderer_att_constant",
                                                                   "light_renderer_att_linear",
                                                                   "light_renderer_att_quadratic",
                                                                   "light_renderer_spot_inner",
                                                                   "light_renderer_spot_outer",
                                                                   "light_renderer_falloff",
                                                                   "light_renderer_powerscale",
                                                                   "spot",
                                                                   "flash_frequency",
                                                                   "flash_length",
                                                                   "flash_random",
                                                                   "ribbontrail_vertex_colours",
                                                                   "ribbontrail_max_elements",
                                                                   "ribbontrail_length",
                                                                   "ribbontrail_width",
                                                                   "ribbontrail_random_initial_colour",
                                                                   "ribbontrail_initial_colour",
                                                                   "ribbontrail_colour_change",
                                                                   "box_em_width",
                                                                   "box_em_height",
                                                                   "box_em_depth",
                                                                   "circle_em_radius",
                                                                   "circle_em_step",
                                                                   "circle_em_angle",
                                                                   "circle_em_random",
                                                                   "emit_random",
                                                                   "circle_em_normal",
                                                                   "line_em_end",
                                                                   "line_em_max_increment",
                                                                   "line_em_min_increment",
                                                                   "line_em_max_deviation",
                                                                   "mesh_surface_mesh_name",
                                                                   "mesh_surface_distribution",
                                                                   "mesh_surface_scale",
                                                                   "edge",
                                                                   "heterogeneous_1",
                                                                   "heterogeneous_2",
                                                                   "homogeneous",
                                                                   "add_position",
                                                                   "random_position",
                                                                   "master_technique_name",
                                                                   "master_emitter_name",
                                                                   "sphere_surface_em_radius",
                                                                   "vertex_em_step",
                                                                   "vertex_em_segments",
                                                                   "vertex_em_iterations",
                                                                   "vertex_em_mesh_name",
                                                                   "align_aff_resize",
                                                                   "resize",
                                                                   "box_collider_width",
                                                                   "box_collider_height",
                                                                   "box_collider_depth",
                                                                   "friction",
                                                                   "bouncyness",
                                                                   "intersection",
                                                                   "collision_friction",
                                                                   "collision_bouncyness",
                                                                   "collision_intersection",
                                                                   "collision_type",
                                                                   "bounce",
                                                                   "flow",
                                                                   "none",
                                                                   "point",
                                                                   "box",
                                                                   "inner_collision",
                                                                   "avoidance_radius",
                                                                   "time_colour",
                                                                   "colour_aff_time_colour",
                                                                   "colour_operation",
                                                                   "multiply",
                                                                   "set",
                                                                   "force_vector",
                                                                   "force_application",
                                                                   "force_aff_vector",
                                                                   "force_aff_application",
                                                                   "add",
                                                                   "average",
                                                                   "forcefield_type",
                                                                   "realtime",
                                                                   "matrix",
                                                                   "delta",
                                                                   "force",
                                                                   "octaves",
                                                                   "frequency",
                                                                   "amplitude",
                                                                   "persistence",
                                                                   "forcefield_size",
                                                                   "worldsize",
                                                                   "ignore_negative_x",
                                                                   "ignore_negative_y",
                                                                   "ignore_negative_z",
                                                                   "movement",
                                                                   "movement_frequency",
                                                                   "geom_rot_use_own_rotation",
                                                                   "geom_rot_rotation_speed",
                                                                   "geom_rot_axis",
                                                                   "gravity",
                                                                   "adjustment",
                                                                   "collision_response",
                                                                   "ip_adjustment",
                                                                   "ip_collision_response",
                                                                   "average_velocity",
                                                                   "angle_based_velocity",
                                                                   "jet_aff_accel",
                                                                   "end",
                                                                   "drift",
                                                                   "line_aff_max_deviation",
                                                                   "line_aff_time_step",
                                                                   "line_aff_end",
                                                                   "line_aff_drift",
                                                                   "follower_max_distance",
                                                                   "follower_min_distance",
                                                                   "max_distance",
                                                                   "min_distance",
                                                                   "path_follower_point",
                                                                   "plane_collider_normal",
                                                                   "rand_aff_max_deviation_x",
                                                                   "rand_aff_max_deviation_y",
                                                                   "rand_aff_max_deviation_z",
                                                                   "max_deviation_x",
                                                                   "max_deviation_y",
                                                                   "max_deviation_z",
                                                                   "rand_aff_time_step",
                                                                   "rand_aff_direction",
                                                                   "use_direction",
                                                                   "xyz_scale",
                                                                   "x_scale",
                                                                   "y_scale",
                                                                   "z_scale",
                                                                   "velocity_scale",
                                                                   "stop_at_flip",
                                                                   "sinef_aff_frequency_min",
                                                                   "sinef_aff_frequency_max",
                                                                   "min_frequency",
                                                                   "max_frequency",
                                                                   "sphere_collider_radius",
                                                                   "time_step_animation",
                                                                   "texture_coords_start",
                                                                   "texture_coords_end",
                                                                   "start_texture_coords_range",
                                                                   "end_texture_coords_range",
                                                                   "texture_animation_type",
                                                                   "texture_start_random",
                                                                   "loop",
                                                                   "up_down",
                                                                   "random",
                                                                   "tex_rot_use_own_rotation",
                                                                   "tex_rot_speed",
                                                                   "tex_rot_rotation",
                                                                   "velocity_matching_radius",
                                                                   "vortex_aff_vector",
                                                                   "vortex_aff_speed",
                                                                   "count_threshold",
                                                                   "event_flag",
                                                                   "position_x",
                                                                   "position_y",
                                                                   "position_z",
                                                                   "random_threshold",
                                                                   "on_time",
                                                                   "velocity_threshold",
                                                                   "force_affector",
                                                                   "pre_post",
                                                                   "enable_component",
                                                                   "emitter_component",
                                                                   "affector_component",
                                                                   "technique_component",
                                                                   "observer_component",
                                                                   "force_emitter",
                                                                   "number_of_particles",
                                                                   "inherit_position",
                                                                   "inherit_direction",
                                                                   "inherit_orientation",
                                                                   "inherit_time_to_live",
                                                                   "inherit_mass",
                                                                   "inherit_texture_coord",
                                                                   "inherit_colour",
                                                                   "inherit_width",
                                                                   "inherit_height",
                                                                   "inherit_depth",
                                                                   "scale_fraction",
                                                                   "scale_type",
                                                                   "st_time_to_live",
                                                                   "st_velocity",
                                                                   "physx_shape",
                                                                   "physx_actor_group",
                                                                   "physx_shape_group",
                                                                   "physx_group_mask",
                                                                   "physx_angular_velocity",
                                                                   "physx_angular_damping",
                                                                   "physx_material_index",
                                                                   "shape",
                                                                   "actor_group",
                                                                   "shape_group",
                                                                   "angular_velocity",
                                                                   "angular_damping",
                                                                   "material_index",
                                                                   "Box",
                                                                   "Sphere",
                                                                   "Capsule",
                                                                   "rest_particles_per_meter",
                                                                   "rest_density",
                                                                   "kernel_radius_multiplier",
                                                                   "motion_limit_multiplier",
                                                                   "collision_distance_multiplier",
                                                                   "packet_size_multiplier",
                                                                   "stiffness",
                                                                   "viscosity",
                                                                   "surface_tension",
                                                                   "damping",
                                                                   "external_acceleration",
                                                                   "restitution_for_static_shapes",
                                                                   "dynamic_friction_for_static_shapes",
                                                                   "static_friction_for_static_shapes",
                                                                   "attraction_for_static_shapes",
                                                                   "restitution_for_dynamic_shapes",
                                                                   "dynamic_friction_for_dynamic_shapes",
                                                                   "static_friction_for_dynamic_shapes",
                                                                   "attraction_for_dynamic_shapes",
                                                                   "collision_response_coefficient",
                                                                   "collision_group",
                                                                   "simulation_method",
                                                                   "collision_method",
                                                                   "flags",
                                                                   "visualization",
                                                                   "disable_gravity",
                                                                   "collision_twoway",
                                                                   "fluid_enabled",
                                                                   "hardware",
                                                                   "priority_mode",
                                                                   "project_to_plane",
                                                                   "strict_cooking_format",
                                                                   "intercollision",
                                                                   "no_intercollision",
                                                                   "mix_intercollision",
                                                                   "static",
                                                                   "dynamic",
                                                                   "scene_mesh_name",
                                                                   "scene_material_name",
                                                                   "scene_node_scale",
                                                                   "scene_node_position"};

// The table's entry for a keyword; a word the table lacks does not compile.
consteval std::string_view puKeyword(std::string_view word)
{
    // Compares whole words, so "mass" does not match "mass_affector". The loop ends at
    // PU_KEYWORD_COUNT to stay off the empty entries, which would otherwise make an empty word a
    // valid keyword. For a word listed twice the first entry is returned; as the text is the same,
    // comparisons with the result do not depend on which one it was.
    for (std::size_t i = 0; i < PU_KEYWORD_COUNT; ++i)
        if (PU_KEYWORDS[i] == word)
            return PU_KEYWORDS[i];
    // Never thrown at run time: a consteval function has to be evaluated by the compiler, and
    // reaching a throw makes that evaluation invalid. A misspelt name such as puKeyword("velocty")
    // therefore stops the build, where a plain string literal would compile and simply not match.
    throw "not a keyword of the particle script table";
}

// The base of every translator: builds engine objects from the abstract tree of a compiled script, and
// the value checks and readers they share. Translation is forgiving: an object without a translator, an
// unknown property and a malformed value are skipped and the setting keeps its value. Numbers read as
// the C library's "%f", "%u" and "%d" scans read them (blanks first, trailing text ignored), except that
// a negative number is no unsigned value, values saturate at their type's bounds and "nan" reads as 0.
// Translators that keep a target pointer are not re-entrant; main thread only.
class PUScriptTranslator
{
public:
    using ValueIterator = PUAbstractNodeList::const_iterator;

    // Has to be written out because the deleted copy constructor below counts as a declared
    // constructor and removes the implicit default one. The base has no data members to set up;
    // whatever a derived translator keeps, such as its target pointer, it must initialise itself.
    PUScriptTranslator() = default;
    // Copying is refused since a derived translator may hold a pointer to the object it is
    // building, and a copy would share that target. Declaring this also leaves the class without a
    // move constructor, so a translator has to be passed by pointer or reference, as
    // delegateChildren does.
    PUScriptTranslator(const PUScriptTranslator&) = delete;
    // Assignment would replace the target of a translator that may be at work. Derived classes
    // lose their implicit assignment as well, since the base part cannot be assigned.
    PUScriptTranslator& operator=(const PUScriptTranslator&) = delete;
    // Virtual so that a derived translator can be destroyed through a pointer to this base.
    // Without it such a delete would be undefined behaviour.
    virtual ~PUScriptTranslator() = default;

    // Builds from an object node; nothing in the base.
    virtual void translate(PUScriptCompiler* compiler, PUAbstractNode* node);
    // A type translator's handling of a property (or nested object) of its own type: true when taken.
    virtual bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node);
    // The answer decides who handles the nested object. After false, delegateChildren gives the
    // same node to processObjectNode, so an override that has already built something must return
    // true or the object may be translated a second time. After true nothing more happens to it,
    // even when the override left it alone. The base returns false, which sends each nested object
    // to the translator found for it.
    virtual bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node);
    // Lets a caller that holds only a base pointer ask about the translator without a cast. The
    // base says false; an override has to keep the const, or it would declare a new function and
    // the base answer would remain in force.
    virtual bool isSystemTranslator() const { return false; }

    // A nested object to the translator the translate manager picks for it; anything else is skipped.
    static void processObjectNode(PUScriptCompiler* compiler, PUAbstractNode* node);
    // The children of a component's object to its type translator: nested objects it does not take to
    // processObjectNode, properties it does not take skipped.
    static void delegateChildren(PUScriptCompiler* compiler, const PUObjectAbstractNode* object,
                                 PUScriptTranslator* typeTranslator);
    // Whether the property's values have the form; nothing is changed.
    static bool checkProperty(PUScriptCompiler* compiler, const PUPropertyAbstractNode* property,
                              std::string_view keyword, PUValueType type);
    // Also covers a null property, so the result of a failed asProperty can be passed directly. It
    // has to be true before values[0] is touched, because an empty list has no first element.
    static bool hasValues(const PUPropertyAbstractNode* property);
    // An upper bound only: a property with no values passes for each count, 0 included. That is
    // why wordValue asks hasValues first and only then reads the single value. Null gives false,
    // so a true result means that the property can be dereferenced.
    static bool hasAtMostValues(const PUPropertyAbstractNode* property, std::size_t count);
    // Both bounds are included: with 2 and 4, lists of 2, 3 and 4 values pass and lists of 1 and 5
    // do not. A minimum above 0 also proves that values[0] exists. Equal bounds ask for an exact
    // count, and a minimum greater than the maximum can match nothing.
    static bool hasValueCountBetween(const PUPropertyAbstractNode* property, std::size_t minimum,
                                     std::size_t maximum);

    // One value node; the output is written only on success.
    static bool readFloat(const PUAbstractNode* node, float& result);
    // Null and nodes other than atoms give false before any text is parsed. Among atoms, " +42px"
    // gives 42, "99999999999" gives the largest 32-bit unsigned int, and "-1" is refused so that
    // it cannot turn into a huge count.
    static bool readUInt(const PUAbstractNode* node, unsigned int& result);
    // Reads a leading sign and the digits after it, and nothing more: "-7" gives -7, "1e3" gives 1
    // because the digits end at the 'e', and "- 7" is refused because a blank follows the sign.
    // Only readFloat understands an exponent.
    static bool readInt(const PUAbstractNode* node, int& result);
    // An atom is true only for "true"; false (nothing written) for another node.
    static bool readBool(const PUAbstractNode* node, bool& result);
    // Takes the atom's text unchanged, with no trimming and no test for emptiness, so an atom that
    // looks like a number is a valid string too. The result is the caller's own copy and does not
    // depend on the life of the tree.
    static bool readString(const PUAbstractNode* node, std::string& result);
    // Consecutive value nodes, at most `maximum`, to x, y, z, w; false at the first that is no number
    // (the components before it stay written). True when all N were read or `maximum` were.
    static bool readVec2(ValueIterator first, ValueIterator end, Vec2& result, std::size_t maximum);
    // The limit is separate from the end iterator, so a caller can read part of a longer list.
    // With maximum 3, the values "1 2 3 4" fill x, y and z and leave the fourth unread, while "1
    // 2" fails after writing x and y. A maximum of 0 succeeds without reading anything.
    static bool readVec3(ValueIterator first, ValueIterator end, Vec3& result, std::size_t maximum);
    // Starting values matter when maximum is below 4: with 3, a vector that held w = 1 keeps it
    // while x, y and z are replaced. The caller therefore has to set the remaining components
    // beforehand, since the result does not tell how many were written.
    static bool readVec4(ValueIterator first, ValueIterator end, Vec4& result, std::size_t maximum);
    // w first, then x, y, z.
    static bool readQuaternion(ValueIterator first, ValueIterator end, Quaternion& result,
                               std::size_t maximum);

    // A property's value of one form: the check, then the reader; the output is written only when both
    // pass. A colour passes with 3 or 4 values but reads only as 4; a word is one value at most.
    static bool realValue(const PUPropertyAbstractNode* property, float& result);
    // The result keeps its former value for "-5", for a word and when a second value follows the
    // first. A number that is too large is not refused but stored as the largest unsigned int, so
    // a caller that needs a smaller range has to limit the value itself.
    static bool uintValue(const PUPropertyAbstractNode* property, unsigned int& result);
    // Takes both signs, and a fraction is cut off: "-2.9" gives -2. Out-of-range text such as
    // "-3000000000" is accepted and stored as the smallest 32-bit int, so true means that digits
    // were found and not that the written number was kept exactly.
    static bool intValue(const PUPropertyAbstractNode* property, int& result);
    // With exactly one atom this succeeds for any text and writes the result: "true" gives true,
    // and "false", "yes" or "1" all give false. The former setting survives only when the value is
    // missing, is followed by another or is no atom.
    static bool boolValue(const PUPropertyAbstractNode* property, bool& result);
    // Wants exactly one value: two are refused and not joined into one text. The count comes from
    // checkProperty and the atom test from readString, and a refusal by either leaves the string
    // as it was, so a default can be set before the call.
    static bool stringValue(const PUPropertyAbstractNode* property, std::string& result);
    // Accepts the same properties as stringValue by another path, the two count functions in place
    // of checkProperty. The text is not compared with the keyword table, so the caller has to
    // match it, for example against puKeyword("point"), and decide what an unknown word means.
    static bool wordValue(const PUPropertyAbstractNode* property, std::string& result);
    // Two numbers or no change: "3 4" gives x = 3 and y = 4, while "3" and "3 y" leave both
    // components as they were. The half-written state that readVec2 can leave is not visible here.
    static bool vec2Value(const PUPropertyAbstractNode* property, Vec2& result);
    // Needs all three numbers; a single one is not spread over the axes, so "2" is refused and
    // does not mean 2 2 2. Each component saturates by itself, as parseFloat does. No length is
    // checked, so a direction or axis may come out as zero and is not normalised.
    static bool vec3Value(const PUPropertyAbstractNode* property, Vec3& result);
    // The caller's vector may be passed with a default in it and needs no saved copy, since a
    // refusal leaves that default in place. Unlike readVec4 it takes no maximum, so a list of
    // three cannot fill part of the vector.
    static bool vec4Value(const PUPropertyAbstractNode* property, Vec4& result);
    // The values go to x, y, z, w as written and are not limited to the range 0 to 1: "2 0 0 1"
    // gives x = 2. Whether they are numbers is found out only in the reader, and a word in fourth
    // place leaves the whole colour unchanged.
    static bool colourValue(const PUPropertyAbstractNode* property, Vec4& result);
    // "0.7 0 0.7 0" gives w = 0.7 and y = 0.7. The four numbers are stored as written: nothing
    // makes their length 1 and "0 0 0 0" is accepted, so code that needs a unit rotation has to
    // normalise the result and allow for zero.
    static bool quaternionValue(const PUPropertyAbstractNode* property, Quaternion& result);

    // Where an unexpected child or property is met; nothing is reported.
    static void reportUnexpectedNode(PUScriptCompiler*, const PUAbstractNode*) {}
    // Reached from delegateChildren when a type translator returns false for a property. The empty
    // body lets an unknown or malformed setting pass without a message, and the loop goes on with
    // the next child. Anything added here would run once for each such property, during the walk
    // over the object's children, and so must not change that list.
    static void reportUnexpectedProperty(PUScriptCompiler*, const PUAbstractNode*) {}

    // The text reads as the scans read it.
    static bool parseFloat(std::string_view text, float& result);
    // Skips blanks and one '+', then reads digits up to the first other character. Without a digit
    // it gives false and leaves result untouched, as for "+", "-4" and "x1". The digits are
    // bounded by the view's length, so the text needs no terminating null.
    static bool parseUInt(std::string_view text, unsigned int& result);
    // Allows one sign of either kind directly before the digits. The bound depends on the sign: a
    // text far below the range gives the smallest int and one far above it the largest. "-0" gives
    // 0, and "+-4" is refused.
    static bool parseInt(std::string_view text, int& result);
};

// Node helpers of the translators.
inline PUObjectAbstractNode* asObject(PUAbstractNode* node)
{
    // The tag is all that vouches for the static cast, so a node whose type says Object must
    // really be a PUObjectAbstractNode. Null goes through to null, and callers test the result
    // once for both cases, as processObjectNode does. The pointer refers to the node in the tree
    // and passes no ownership.
    return node != nullptr && node->type == PUAbstractNodeKind::Object
               ? static_cast<PUObjectAbstractNode*>(node)
               : nullptr;
}
// Compares the tag and not the class, so no run-time type information is needed.
// puTranslateChildren uses the result as its condition and so passes its callback a property that
// is not null.
inline PUPropertyAbstractNode* asProperty(PUAbstractNode* node)
{
    // The null test stands first because && then skips the look at type for a missing node. An
    // Object or Atom node ends in the same null as no node at all.
    return node != nullptr && node->type == PUAbstractNodeKind::Property
               ? static_cast<PUPropertyAbstractNode*>(node)
               : nullptr;
}
// Each nested object of the object to the translator the translate manager picks for it (through
// processObjectNode), each property to `translateProperty`.
template <typename TranslateProperty>
void puTranslateChildren(PUScriptCompiler* compiler, const PUObjectAbstractNode* object,
                         TranslateProperty&& translateProperty)
{
    // Children are handled in the order of the list, so a callback that simply assigns leaves the
    // last of two equal properties in force. Neither the callback nor a nested translation may add
    // or remove children of this object, since that could invalidate the loop's iterators. The
    // object itself is not tested and must not be null.
    for (const auto& child : object->children)
    {
        // Unlike delegateChildren, this gives the caller no first say on nested objects; they go
        // straight to their own translator. That translation returns before the next child is
        // looked at, so a nested object is built when only the properties ahead of it have been
        // applied.
        if (child->type == PUAbstractNodeKind::Object)
            PUScriptTranslator::processObjectNode(compiler, child.get());
        else if (PUPropertyAbstractNode* property = asProperty(child.get()))
            translateProperty(property);
    }
}
// Whether the property is named by one of the keywords.
inline bool isNamed(const PUPropertyAbstractNode* property, std::string_view first,
                    std::string_view second = {})
{
    // The second keyword is an alternative name and may be omitted: isNamed(property, "box_width",
    // "box_em_width") is true for either. The emptiness test is needed because an omitted keyword
    // is an empty view, and without the test a property with an empty name would match it.
    return property->name == first || (!second.empty() && property->name == second);
}
// The overload is chosen by the static type of the first argument, so a plain PUAbstractNode has
// to go through asObject or asProperty first. The null they may return has to be tested before the
// call, because the body dereferences the pointer at once.
inline bool isNamed(const PUObjectAbstractNode* object, std::string_view first, std::string_view second = {})
{
    // An object is matched by cls where a property is matched by name. The comparison is exact, so
    // an object of class "emitter" matches neither "emitter_particle" nor "Emitter".
    return object->cls == first || (!second.empty() && object->cls == second);
}
// The object a translation built from the node's parent, as T (null when there is none or it is no T).
template <typename T> T* parentContext(const PUAbstractNode* node)
{
    // Looks one level up only; a context further out has to be fetched by calling again with the
    // parent node. The dynamic cast checks the real type, so asking for the wrong T gives null and
    // not a wrong pointer, and a context that is still null gives null as well. The result is
    // therefore to be tested before use, and it does not own the object.
    return node != nullptr && node->parent != nullptr ? dynamic_cast<T*>(node->parent->context) : nullptr;
}

} // namespace kiln
