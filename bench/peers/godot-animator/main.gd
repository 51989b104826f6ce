# 100 rigs of a root and 29 bones; three looping two-second clips of 61 keys per curve (every bone
# moves along x and scales in y, as the benchmark's dense clips); each rig's AnimationTree blends
# Idle and Walk at 0.4 and Wave over them at 0.5. Prints the microseconds per frame of FRAMES
# frames after the first.
extends Spatial

const RIGS = 100
const BONES = 29
const FRAMES = 300
const KEYS = 61

var frames = 0
var started = 0

func make_clip(phase):
	var clip = Animation.new()
	clip.length = 2.0
	clip.loop = true
	for c in range(2 * BONES):
		var track = clip.add_track(Animation.TYPE_VALUE)
		var bone = "Bone%d" % (c / 2 + 1)
		clip.track_set_path(track, bone + (":translation:x" if c % 2 == 0 else ":scale:y"))
		clip.value_track_set_update_mode(track, Animation.UPDATE_CONTINUOUS)
		for k in range(KEYS):
			clip.track_insert_key(track, k / 30.0, sin(0.1 * k + 0.3 * c + phase))
	return clip

func _ready():
	var clips = {"Idle": make_clip(0), "Walk": make_clip(1), "Wave": make_clip(2)}
	for r in range(RIGS):
		var rig = Spatial.new()
		add_child(rig)
		for i in range(1, BONES + 1):
			var bone = Spatial.new()
			bone.name = "Bone%d" % i
			rig.add_child(bone)
		var player = AnimationPlayer.new()
		rig.add_child(player)
		for name in clips:
			player.add_animation(name, clips[name])
		var root = AnimationNodeBlendTree.new()
		var space = AnimationNodeBlendSpace1D.new()
		var idle = AnimationNodeAnimation.new()
		idle.animation = "Idle"
		space.add_blend_point(idle, 0.0)
		var walk = AnimationNodeAnimation.new()
		walk.animation = "Walk"
		space.add_blend_point(walk, 1.0)
		root.add_node("move", space)
		var wave = AnimationNodeAnimation.new()
		wave.animation = "Wave"
		root.add_node("wave", wave)
		root.add_node("blend", AnimationNodeBlend2.new())
		root.connect_node("blend", 0, "move")
		root.connect_node("blend", 1, "wave")
		root.connect_node("output", 0, "blend")
		var tree = AnimationTree.new()
		tree.tree_root = root
		rig.add_child(tree)
		tree.anim_player = tree.get_path_to(player)
		tree.set("parameters/move/blend_position", 0.4)
		tree.set("parameters/blend/blend_amount", 0.5)
		tree.active = true

func _process(_delta):
	frames += 1
	if frames == 1:
		started = OS.get_ticks_usec()
	elif frames == FRAMES + 1:
		print("usec_per_frame %f" % ((OS.get_ticks_usec() - started) / float(FRAMES)))
		get_tree().quit()
