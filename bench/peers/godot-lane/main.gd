# The lane level of Content/Lane/Levels/Lane.scene (static boxes, ten pins of a capsule and a base
# box, the ball) with LaneBowler.cs's work per physics step: the first throw straight at the head
# pin at step 50 (frame 30 at 60 frames a second), a count when every body sleeps or 10 s pass,
# the fallen pins cleared and a second throw into the gutter 30 frames later. The figures are
# printed, and the run ends, at the first count: up to there both this peer and the engine play
# the same throw into the same pins and count it at the same step, where after it their balls
# part ways (in the gutter throw this ball leaves the pit and rolls on under the lane). With
# KORVA_BENCH_EMPTY set the scene is empty, the script does nothing and the run ends after the
# step the full scene's count falls on. Prints the microseconds of the physics frames after the
# first up to the count (by the wall clock and as the main thread's CPU time, which Linux gives in
# /proc/thread-self/schedstat), the steps they were, and the microseconds spent in the script; and
# the wall time and script time of ROLL_STEPS steps of the ball's roll, whose work does not hang on
# how the pins fall.
#
# Set up to behave as the engine's scene does where Godot's defaults differ:
# - Godot combines friction by the lesser and bounce by the sum, the engine both by the average.
#   The values below give every pin's contact the engine's average (pin-pin 0.4, pin-lane 0.3,
#   ball-pin 0.3; bounces 0.2, 0.1, 0.15, ball-lane 0.05); the rolling ball's lane friction is
#   0.3 against the engine's 0.2.
# - The engine takes a fraction damp * dt of a velocity off each step, Bullet multiplies it by
#   (1 - damp) ^ dt: the damps below are 1 - (1 - engine damp * 0.01) ^ 100 at 100 steps a second.
#   The project's default damping (added to a body's by Godot) is 0, as the engine has none.
# - A Godot body turns about its origin: a pin's origin is its centre of mass (that of the capsule
#   and the base box by volume, 0.1867 m up), its shapes below it.
# The lane's other two scripts are played here too, so that both sides' shares weigh the same work:
# BallRoll.cs (each step a count of steps off the ground, each of the engine's frames the rumble's
# volume from the ball's speed; its contacts, reported here by the ball's contact monitor and read
# outside the timed script, as the engine hands them over in its physics step) and PinSound.cs (a
# pin's knock played on a hit by the ball or a pin at 0.3 m/s or more, the first printed); the
# bowler prints the same lines at the throw and the count as LaneBowler.cs.
# The script's time is less its timer's own cost: an empty call timed the same way each step, as
# the engine's counters leave out what an empty scope reads.
extends Spatial

# The step the engine's count of the first throw falls on (and this peer's with the settings below).
const EMPTY_STEPS = 1050
const THROW_STEP = 50
const BALL_RADIUS = 0.109
const TILT_THRESHOLD = 45.0
const MAX_WAIT = 10.0
const PIN_CENTRE_OF_MASS = 0.1867
# Steps after the throw in which both sides step the same bodies in the same states, whatever the
# pins do later: the ball rolling down the lane, every pin asleep (here from step 204, the engine's
# from before the throw), the ball not yet near the head pin (a pin wakes at step 264).
const ROLL_FROM = 160
const ROLL_STEPS = 50
# BallRoll.cs and PinSound.cs.
const FULL_SPEED = 9.0
const MINIMUM_ROLL_SPEED = 0.5
const MINIMUM_KNOCK_SPEED = 0.3
# The engine's frames advance 1/60 s: BallRoll's Update runs once in each.
const FRAMES_PER_SECOND = 60

var steps = 0
var started = 0
var started_cpu = 0
var script_usec = 0
var pins = []
var down = []
var ball = null
var release = Vector3()
var rolling = false
var throw_step = 0
var knocks = 0
var first_knock_step = -1
var roll_usec = -1
var roll_script = 0
var roll_asleep = 10
var counts = []
# The empty scene's run ends at the step given in KORVA_BENCH_STEPS (the full scene's count).
var empty_steps = -1
var timer_usec = 0
var reported_knock = false
var rumble = null
var steps_off_ground = 2
var frames = 0
# With KORVA_BENCH_PROBE set (bench/lane_world_counts.py) each step's world is counted from what
# GDScript sees of it: awake bodies, the contacts each body reports (up to PROBE_CONTACTS) and the
# physics server's own counts; the settings the scene's shapes and bodies hold are printed first.
const PROBE_CONTACTS = 64
var probing = false

# The main thread's CPU time in microseconds, or -1 where the system does not give it. Linux adds a
# running thread's time to its schedstat only at a tick or a switch, so a read alone lags by up to
# several milliseconds (an empty scene's 1,050 steps read 0 or 4 ms); a sleep of 1 us first is a
# switch, after which the figure is the thread clock's to a few microseconds.
func thread_cpu_usec():
	OS.delay_usec(1)
	var file = File.new()
	if file.open("/proc/thread-self/schedstat", File.READ) != OK:
		return -1
	var nanoseconds = int(file.get_line().split(" ")[0])
	file.close()
	return nanoseconds / 1000

func material(friction, bounce):
	var result = PhysicsMaterial.new()
	result.friction = friction
	result.bounce = bounce
	return result

func box(position, size, physics_material):
	var body = StaticBody.new()
	body.translation = position
	body.physics_material_override = physics_material
	var collision = CollisionShape.new()
	collision.shape = BoxShape.new()
	collision.shape.extents = size * 0.5
	body.add_child(collision)
	add_child(body)

# A silent clip of 0.1 s at 22,050 Hz: the server's audio driver mixes nothing.
func sound_player(loop):
	var clip = AudioStreamSample.new()
	clip.format = AudioStreamSample.FORMAT_16_BITS
	clip.mix_rate = 22050
	var data = PoolByteArray()
	data.resize(4410)
	clip.data = data
	if loop:
		clip.loop_mode = AudioStreamSample.LOOP_FORWARD
		clip.loop_end = 2205
	var player = AudioStreamPlayer3D.new()
	player.stream = clip
	player.unit_size = 25.0
	return player

func on_knock(other, pin):
	# PinSound.cs plays its clip on a hit by the ball or another pin.
	if other is RigidBody:
		knocks += 1
		if first_knock_step < 0:
			first_knock_step = steps
		if (other.linear_velocity - pin.linear_velocity).length() >= MINIMUM_KNOCK_SPEED:
			pin.get_child(2).play()
			if not reported_knock:
				reported_knock = true
				print("PinSound: first knock at %.4f" % (steps / 100.0))

# BallRoll.cs's contacts: any touch of a body other than a pin puts the ball on the ground.
func ball_contacts():
	if ball == null:
		return
	for body in ball.get_colliding_bodies():
		if not body.is_in_group("pins"):
			steps_off_ground = 0

# BallRoll.cs's Update: the rumble plays while the ball rolls on the ground.
func roll_sound():
	var speed = ball.linear_velocity.length()
	if steps_off_ground < 2 and speed >= MINIMUM_ROLL_SPEED:
		rumble.unit_db = linear2db(clamp(speed / FULL_SPEED, 0.0, 1.0))
		if not rumble.playing:
			rumble.play()
	elif rumble.playing:
		rumble.stop()

func nothing():
	pass

func _ready():
	if OS.get_environment("KORVA_BENCH_EMPTY") != "":
		empty_steps = int(OS.get_environment("KORVA_BENCH_STEPS")) if OS.get_environment("KORVA_BENCH_STEPS") != "" else EMPTY_STEPS
		return
	var lane = material(0.3, 0.0)
	box(Vector3(0, -0.05, 9.2), Vector3(1.05, 0.1, 20.4), lane)
	box(Vector3(-0.6425, -0.11, 9.2), Vector3(0.235, 0.1, 20.4), lane)
	box(Vector3(0.6425, -0.11, 9.2), Vector3(0.235, 0.1, 20.4), lane)
	box(Vector3(-0.81, 0.35, 10.0), Vector3(0.1, 2.0, 22.0), lane)
	box(Vector3(0.81, 0.35, 10.0), Vector3(0.1, 2.0, 22.0), lane)
	box(Vector3(0, -0.65, 20.2), Vector3(1.72, 0.1, 1.6), lane)
	box(Vector3(0, 0.0, 21.05), Vector3(1.72, 1.4, 0.1), lane)
	box(Vector3(0, -1.0, 10.0), Vector3(12.0, 0.1, 30.0), lane)
	var pin_material = material(0.4, 0.1)
	var capsule = CapsuleShape.new()
	capsule.radius = 0.06
	capsule.height = 0.26  # between the caps: 0.38 overall
	var base = BoxShape.new()
	base.extents = Vector3(0.03, 0.01, 0.03)
	var spots = [Vector2(0.0, 18.29), Vector2(-0.1525, 18.5541), Vector2(0.1525, 18.5541),
		Vector2(-0.305, 18.8183), Vector2(0.0, 18.8183), Vector2(0.305, 18.8183),
		Vector2(-0.4575, 19.0824), Vector2(-0.1525, 19.0824), Vector2(0.1525, 19.0824), Vector2(0.4575, 19.0824)]
	for spot in spots:
		var pin = RigidBody.new()
		pin.mass = 1.5
		pin.angular_damp = 0.552
		pin.linear_damp = 0.0
		pin.physics_material_override = pin_material
		pin.translation = Vector3(spot.x, PIN_CENTRE_OF_MASS, spot.y)
		var body = CollisionShape.new()
		body.shape = capsule
		# Godot's capsule lies along z: stand it up.
		body.rotation_degrees = Vector3(90, 0, 0)
		body.translation = Vector3(0, 0.19 - PIN_CENTRE_OF_MASS, 0)
		pin.add_child(body)
		var foot = CollisionShape.new()
		foot.shape = base
		foot.translation = Vector3(0, 0.01 - PIN_CENTRE_OF_MASS, 0)
		pin.add_child(foot)
		pin.add_child(sound_player(false))
		pin.contact_monitor = true
		pin.contacts_reported = 4
		pin.connect("body_entered", self, "on_knock", [pin])
		pin.add_to_group("pins")
		add_child(pin)
		pins.append(pin)
		down.append(false)
	ball = RigidBody.new()
	ball.mass = 6.5
	ball.angular_damp = 0.2595
	ball.linear_damp = 0.0
	ball.continuous_cd = true
	ball.physics_material_override = material(0.3, 0.05)
	ball.translation = Vector3(0, BALL_RADIUS, 0.3)
	var sphere = CollisionShape.new()
	sphere.shape = SphereShape.new()
	sphere.shape.radius = BALL_RADIUS
	ball.add_child(sphere)
	rumble = sound_player(true)
	ball.add_child(rumble)
	ball.contact_monitor = true
	ball.contacts_reported = 4
	add_child(ball)
	release = ball.translation
	if OS.get_environment("KORVA_BENCH_PROBE") != "":
		start_probe()

func throw(speed, x):
	ball.transform = Transform(Basis(), Vector3(x, release.y, release.z))
	ball.linear_velocity = Vector3(0, 0, speed)
	ball.angular_velocity = Vector3(speed / BALL_RADIUS, 0, 0)
	ball.sleeping = false
	throw_step = steps
	rolling = true
	print("LaneBowler: throw 1 at frame %d, speed %s, angle 0, from x %s" % [steps * FRAMES_PER_SECOND / 100, speed, x])

func count(time_up):
	rolling = false
	var fallen = 0
	for i in range(pins.size()):
		if down[i]:
			continue
		var pin = pins[i]
		var basis = pin.global_transform.basis
		var foot = pin.global_transform.origin - basis.y * PIN_CENTRE_OF_MASS
		if rad2deg(basis.y.angle_to(Vector3.UP)) > TILT_THRESHOLD or foot.y < -0.1:
			down[i] = true
			fallen += 1
	counts.append(fallen)
	# In one print, as LaneBowler.cs writes its count's lines at once.
	var lines = "pins down: %d (throw 1, frame %d, %s)" % [fallen, steps * FRAMES_PER_SECOND / 100,
		"waited %s s" % MAX_WAIT if time_up else "all asleep"]
	for i in range(pins.size()):
		var p = pins[i].global_transform.origin - pins[i].global_transform.basis.y * PIN_CENTRE_OF_MASS
		lines += "\nLaneBowler: Pin %d %s at %.4f %.4f %.4f" % [i + 1, "down" if down[i] else "standing", p.x, p.y, p.z]
	print(lines)
	# The engine clears the fallen pins in the count's step.
	for i in range(pins.size()):
		if down[i]:
			pins[i].mode = RigidBody.MODE_STATIC
			pins[i].translation.y -= 10.0

func bowl():
	if ball == null:
		return
	# BallRoll.cs's FixedUpdate, and its Update where one of the engine's frames begins.
	if steps_off_ground < 2:
		steps_off_ground += 1
	var frame = steps * FRAMES_PER_SECOND / 100
	if frame > frames:
		frames = frame
		roll_sound()
	if rolling:
		var asleep = ball.sleeping
		for i in range(pins.size()):
			asleep = asleep and (down[i] or pins[i].sleeping)
		if asleep or float(steps - throw_step) / 100.0 >= MAX_WAIT:
			count(not asleep)
	if steps == THROW_STEP:
		throw(9.0, 0.0)

func start_probe():
	probing = true
	for body in pins + [ball]:
		body.contacts_reported = PROBE_CONTACTS
	for setting in ["physics/3d/physics_engine", "physics/3d/default_gravity", "physics/3d/default_gravity_vector",
			"physics/3d/default_linear_damp", "physics/3d/default_angular_damp", "physics/common/physics_fps",
			"physics/3d/smooth_trimesh_collision", "physics/3d/active_soft_world"]:
		print("probe setting %s %s" % [setting, ProjectSettings.get_setting(setting)])
	for child in get_children():
		# One pin stands for the ten.
		if child is PhysicsBody and (child == ball or child == pins[0] or not child in pins):
			var line = "probe body %s %s" % [child.get_class(), child.translation]
			if child is RigidBody:
				line += " mass %s ccd %s can_sleep %s damp %s %s inverse inertia %s" % [child.mass, child.continuous_cd,
					child.can_sleep, child.linear_damp, child.angular_damp,
					PhysicsServer.body_get_direct_state(child.get_rid()).inverse_inertia]
			if child.physics_material_override != null:
				line += " friction %s bounce %s rough %s absorbent %s" % [child.physics_material_override.friction,
					child.physics_material_override.bounce, child.physics_material_override.rough,
					child.physics_material_override.absorbent]
			for shape in child.get_children():
				if shape is CollisionShape:
					line += "; %s margin %s" % [shape.shape.get_class(), shape.shape.margin]
			print(line)

# The step before this call, as GDScript sees it: bodies awake, touching shape pairs and their
# points (a pair of two rigid bodies is reported by both and counted once), the ball on a pin.
func probe_step():
	var awake = 0
	var points = 0
	var pairs = {}
	var ball_on_pin = 0
	for body in pins + [ball]:
		if not body.sleeping and body.mode == RigidBody.MODE_RIGID:
			awake += 1
		var state = PhysicsServer.body_get_direct_state(body.get_rid())
		for i in range(state.get_contact_count()):
			var other = state.get_contact_collider_object(i)
			var key = [body.get_instance_id(), state.get_contact_local_shape(i)]
			var other_key = [state.get_contact_collider_id(i), state.get_contact_collider_shape(i)]
			if other is RigidBody:
				if body == ball or other == ball:
					ball_on_pin = 1
				if other.get_instance_id() < body.get_instance_id():
					continue
			points += 1
			pairs[str(key + other_key)] = true
	print("probe step %d awake %d touching %d points %d ball_on_pin %d server_active %d server_pairs %d server_islands %d ball_speed %.4f" % [
		steps - 1, awake, pairs.size(), points, ball_on_pin,
		PhysicsServer.get_process_info(PhysicsServer.INFO_ACTIVE_OBJECTS),
		PhysicsServer.get_process_info(PhysicsServer.INFO_COLLISION_PAIRS),
		PhysicsServer.get_process_info(PhysicsServer.INFO_ISLAND_COUNT), ball.linear_velocity.length()])

func _physics_process(_delta):
	steps += 1
	if probing and steps > 1:
		probe_step()
	ball_contacts()
	var begin = OS.get_ticks_usec()
	bowl()
	if steps > 1:
		script_usec += OS.get_ticks_usec() - begin
	begin = OS.get_ticks_usec()
	nothing()
	if steps > 1:
		timer_usec += OS.get_ticks_usec() - begin
	# The rolling steps' time: from this call to the one ROLL_STEPS later, their physics steps. By the
	# wall clock: the thread's CPU time in /proc moves only at the kernel's ticks, as coarse as the
	# whole span.
	if steps == THROW_STEP + ROLL_FROM or steps == THROW_STEP + ROLL_FROM + ROLL_STEPS:
		var start = steps == THROW_STEP + ROLL_FROM
		roll_usec = (-1 if start else 1) * OS.get_ticks_usec() + (0 if start else roll_usec)
		roll_script = (-1 if start else 1) * script_usec + (0 if start else roll_script)
		var asleep = 0
		for pin in pins:
			asleep += 1 if pin.sleeping else 0
		roll_asleep = min(roll_asleep, asleep)
	if steps == 1:
		started_cpu = thread_cpu_usec()
		started = OS.get_ticks_usec()
	elif counts.size() > 0 or steps == empty_steps:
		var elapsed = OS.get_ticks_usec() - started
		var cpu = thread_cpu_usec()
		print("usec_physics_frames %d" % elapsed)
		if cpu >= 0 and started_cpu >= 0:
			print("usec_physics_frames_cpu %d" % (cpu - started_cpu))
		print("steps %d" % steps)
		print("usec_script %d" % script_usec)
		print("usec_script_timer %d" % timer_usec)
		print("pins_down %d" % (counts[0] if counts.size() > 0 else 0))
		print("knocks %d" % knocks)
		print("first_knock_step %d" % first_knock_step)
		print("usec_rolling %d" % roll_usec)
		print("usec_rolling_script %d" % roll_script)
		print("rolling_steps %d" % ROLL_STEPS)
		print("rolling_pins_asleep %d" % roll_asleep)
		get_tree().quit()
