# 100 skeletons of the human skeleton's nodes (rests, parents) read from the file
# KORVA_HUMANOID_POSES names, which bench/AnimatorBenchmark.cpp writes from its figure. Three
# looping clips of every body bone's rotation keys (the same muscles turned into rotations) play
# through each skeleton's AnimationTree: Idle and Walk blended at the file's speed, the third
# added over them at the file's additive weight; SkeletonIK chains reach from each upper leg to
# its foot and from the spine to the head. With KORVA_BENCH_EMPTY set nothing is made. Prints the
# microseconds per frame of FRAMES frames after the first WARM_UP.
extends Spatial

const RIGS = 100
const WARM_UP = 10
const FRAMES = 300

var frames = 0
var started = 0

# {"nodes": [[parent, Transform]], "bones": {name: node}, "clips", "frames", "rate", "speed",
# "additive", "keys": [[clip, frame, node, Quat]]}, or null when the file cannot be read.
func read_poses(path):
	var file = File.new()
	if path == "" or file.open(path, File.READ) != OK:
		return null
	var poses = {"nodes": [], "bones": {}, "keys": []}
	while not file.eof_reached():
		var f = file.get_line().split(" ", false)
		if f.size() == 0:
			continue
		if f[0] == "node" and f.size() == 10:
			var rotation = Quat(float(f[6]), float(f[7]), float(f[8]), float(f[9]))
			var origin = Vector3(float(f[3]), float(f[4]), float(f[5]))
			poses.nodes.append([int(f[2]), Transform(Basis(rotation), origin)])
		elif f[0] == "bone" and f.size() == 4:
			poses.bones[f[2]] = int(f[3])
		elif f[0] == "clips" and f.size() == 9:
			poses.clips = int(f[1])
			poses.frames = int(f[3])
			poses.rate = float(f[5])
			poses.speed = float(f[7])
			poses.additive = float(f[8])
		elif f[0] == "key" and f.size() == 8:
			poses.keys.append([int(f[1]), int(f[2]), int(f[3]), Quat(float(f[4]), float(f[5]), float(f[6]), float(f[7]))])
	file.close()
	if poses.nodes.empty() or not poses.has("clips"):
		return null
	return poses

func make_clips(poses):
	var clips = []
	for k in range(poses.clips):
		var clip = Animation.new()
		clip.length = (poses.frames - 1) / poses.rate
		clip.loop = true
		clips.append([clip, {}])
	for key in poses.keys:
		var entry = clips[key[0]]
		var tracks = entry[1]
		if not tracks.has(key[2]):
			var track = entry[0].add_track(Animation.TYPE_TRANSFORM)
			entry[0].track_set_path(track, "Skeleton:b%d" % key[2])
			tracks[key[2]] = track
		entry[0].transform_track_insert_key(tracks[key[2]], key[1] / poses.rate, Vector3(), key[3], Vector3(1, 1, 1))
	var made = []
	for entry in clips:
		made.append(entry[0])
	return made

func add_chain(skeleton, poses, root, tip, target):
	if not poses.bones.has(root) or not poses.bones.has(tip) or poses.bones[root] < 0 or poses.bones[tip] < 0:
		return
	var ik = SkeletonIK.new()
	ik.root_bone = "b%d" % poses.bones[root]
	ik.tip_bone = "b%d" % poses.bones[tip]
	ik.target = Transform(Basis(), target)
	ik.interpolation = 1.0
	skeleton.add_child(ik)
	ik.start()

func make_rig(index, poses, clips):
	var rig = Spatial.new()
	rig.translation = Vector3(2 * (index % 10), 0, 2 * (index / 10))
	add_child(rig)
	var skeleton = Skeleton.new()
	skeleton.name = "Skeleton"
	rig.add_child(skeleton)
	for i in range(poses.nodes.size()):
		skeleton.add_bone("b%d" % i)
	for i in range(poses.nodes.size()):
		skeleton.set_bone_parent(i, poses.nodes[i][0])
		skeleton.set_bone_rest(i, poses.nodes[i][1])
	var player = AnimationPlayer.new()
	rig.add_child(player)
	var names = ["Idle", "Walk", "Layer"]
	for k in range(clips.size()):
		player.add_animation(names[k], clips[k])
	var root = AnimationNodeBlendTree.new()
	for k in range(clips.size()):
		var node = AnimationNodeAnimation.new()
		node.animation = names[k]
		root.add_node(names[k], node)
	root.add_node("move", AnimationNodeBlend2.new())
	root.add_node("layer", AnimationNodeAdd2.new())
	root.connect_node("move", 0, "Idle")
	root.connect_node("move", 1, "Walk")
	root.connect_node("layer", 0, "move")
	root.connect_node("layer", 1, "Layer")
	root.connect_node("output", 0, "layer")
	var tree = AnimationTree.new()
	tree.tree_root = root
	rig.add_child(tree)
	tree.anim_player = tree.get_path_to(player)
	tree.set("parameters/move/blend_amount", poses.speed)
	tree.set("parameters/layer/add_amount", poses.additive)
	tree.active = true
	var at = rig.global_transform.origin
	add_chain(skeleton, poses, "LeftUpperLeg", "LeftFoot", at + Vector3(0.1, 0.1, 0.1))
	add_chain(skeleton, poses, "RightUpperLeg", "RightFoot", at + Vector3(-0.1, 0.1, 0.1))
	add_chain(skeleton, poses, "Spine", "Head", at + Vector3(1.0, 1.6, 2.0))

func _ready():
	if OS.get_environment("KORVA_BENCH_EMPTY") != "":
		return
	var poses = read_poses(OS.get_environment("KORVA_HUMANOID_POSES"))
	if poses == null:
		print("no poses file")
		get_tree().quit()
		return
	var clips = make_clips(poses)
	for r in range(RIGS):
		make_rig(r, poses, clips)

func _process(_delta):
	frames += 1
	if frames == WARM_UP:
		started = OS.get_ticks_usec()
	elif frames == WARM_UP + FRAMES:
		print("usec_per_frame %f" % ((OS.get_ticks_usec() - started) / float(FRAMES)))
		get_tree().quit()
