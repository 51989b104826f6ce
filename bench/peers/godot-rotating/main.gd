# Makes NODES spatial nodes running rotating.gd (none with KORVA_BENCH_EMPTY set), times FRAMES
# idle frames after a first one and prints the microseconds per frame.
extends Spatial

const NODES = 10000
const FRAMES = 200
var frames = 0
var started = 0

func _ready():
	if OS.get_environment("KORVA_BENCH_EMPTY") != "":
		return
	var script = load("res://rotating.gd")
	for i in range(NODES):
		var node = Spatial.new()
		node.set_script(script)
		add_child(node)

func _process(_delta):
	frames += 1
	if frames == 1:
		started = OS.get_ticks_usec()
	elif frames == FRAMES + 1:
		var elapsed = OS.get_ticks_usec() - started
		print("usec_per_frame %f" % (float(elapsed) / FRAMES))
		print("nodes %d" % (get_child_count()))
		get_tree().quit()
