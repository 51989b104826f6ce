# Loads the benchmark's polygons (KORVA_NAV_GRID, written by make_grid.py) into one navigation
# mesh, then times Navigation.get_simple_path between the point pairs once (each takes tens of
# milliseconds) and prints the microseconds per path.
extends Navigation

func _ready():
	var file = File.new()
	if file.open(OS.get_environment("KORVA_NAV_GRID"), File.READ) != OK:
		print("no grid")
		get_tree().quit()
		return
	var data = parse_json(file.get_as_text())
	file.close()
	var verts = PoolVector3Array()
	var flat = data["verts"]
	for i in range(0, flat.size(), 3):
		verts.append(Vector3(flat[i], flat[i + 1], flat[i + 2]))
	var mesh = NavigationMesh.new()
	mesh.set_vertices(verts)
	for polygon in data["polys"]:
		mesh.add_polygon(PoolIntArray(polygon))
	navmesh_add(mesh, Transform())
	var pairs = []
	for pair in data["pairs"]:
		pairs.append([Vector3(pair[0][0], pair[0][1], pair[0][2]), Vector3(pair[1][0], pair[1][1], pair[1][2])])
	var corners = 0
	var started = OS.get_ticks_usec()
	for pair in pairs:
		corners += get_simple_path(pair[0], pair[1], true).size()
	var elapsed = OS.get_ticks_usec() - started
	print("corners ", corners)
	print("usec_per_path ", float(elapsed) / pairs.size())
	get_tree().quit()
