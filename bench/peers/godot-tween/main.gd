# 10,000 Spatial nodes, each moved from (0, 0, 0) to (10, 0, 0) over 20 s by one Tween node with
# the exponential ease-out curve. With KORVA_BENCH_EMPTY set nothing is made. Prints the
# microseconds of FRAMES idle frames after the first, and of the frame that starts the tweens.
# With KORVA_BENCH_BURST set the tweens take no time: prints the microseconds from their launch
# to their completion instead, and quits.
extends Spatial

const NODES = 10000
const FRAMES = 600

var frames = 0
var started = 0
var tween = null
var burst_begin = 0

func _ready():
	if OS.get_environment("KORVA_BENCH_EMPTY") != "":
		return
	var burst = OS.get_environment("KORVA_BENCH_BURST") != ""
	var nodes = []
	for i in range(NODES):
		var node = Spatial.new()
		add_child(node)
		nodes.append(node)
	var begin = OS.get_ticks_usec()
	tween = Tween.new()
	add_child(tween)
	for node in nodes:
		tween.interpolate_property(node, "translation", Vector3(0, 0, 0), Vector3(10, 0, 0),
				0.0 if burst else 20.0, Tween.TRANS_EXPO, Tween.EASE_OUT)
	tween.start()
	if burst:
		burst_begin = begin
		tween.connect("tween_all_completed", self, "_on_burst_completed")
		return
	print("usec_launch %d" % (OS.get_ticks_usec() - begin))

func _on_burst_completed():
	print("usec_burst %d" % (OS.get_ticks_usec() - burst_begin))
	get_tree().quit()

func _process(_delta):
	frames += 1
	if frames == 1:
		started = OS.get_ticks_usec()
	elif frames == FRAMES + 1:
		print("usec_frames %d" % (OS.get_ticks_usec() - started))
		get_tree().quit()
