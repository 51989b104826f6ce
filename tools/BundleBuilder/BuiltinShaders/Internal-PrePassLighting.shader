Shader "Hidden/Internal-PrePassLighting" {
Properties {
	_LightTexture0 ("", any) = "" {}
	_ShadowMapTexture ("", any) = "" {}
}
// One light of the deferred lighting stage: the diffuse term of the light at the position the
// camera depth texture gives, with the normal of the base pass, into the light buffer. Drawn as
// the light's sphere (back faces) or as a screen quad, under the stencil test the light pass sets.
SubShader {
	// Low dynamic range: the buffer holds 2^-light, so multiplying adds the lights.
	Pass {
		ZWrite Off ZTest Always Cull Front
		Fog { Mode Off }
		Blend DstColor Zero
		Program "vp" {
			SubProgram "gles " {
				Keywords { "POINT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return exp2(-vec4(light, 0.0));
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SPOT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform sampler2D _LightTexture0;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
	atten *= cookie.w < 0.0 ? texture2DProj(_LightTexture0, cookie).w : 0.0;
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return exp2(-vec4(light, 0.0));
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "DIRECTIONAL" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = -_LightDir.xyz;
	highp float atten = 1.0;
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return exp2(-vec4(light, 0.0));
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "POINT_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform samplerCube _LightTexture0;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return exp2(-vec4(light, 0.0));
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform sampler2D _LightTexture0;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = -_LightDir.xyz;
	highp float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return exp2(-vec4(light, 0.0));
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	highp vec3 fromLight = world - _LightPositionRange.xyz;
	highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
	highp float shadow = stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
	shadow = clamp(shadow + clamp(depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return exp2(-vec4(light, 0.0));
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
	atten *= cookie.w < 0.0 ? texture2DProj(_LightTexture0, cookie).w : 0.0;
	highp vec4 shadowPosition = _World2Shadow * vec4(world, 1.0);
	highp vec3 shadowCoord = shadowPosition.xyz / shadowPosition.w;
	highp float shadow = texture2D(_ShadowMapTexture, shadowCoord.xy).r < shadowCoord.z ? _LightShadowData.x : 1.0;
	shadow = clamp(shadow + clamp(depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return exp2(-vec4(light, 0.0));
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform sampler2D _ShadowMapTexture;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = -_LightDir.xyz;
	highp float atten = 1.0;
	highp float shadow = texture2D(_ShadowMapTexture, uv).r;
	shadow = clamp(shadow + clamp(depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return exp2(-vec4(light, 0.0));
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
		}
	}
	// High dynamic range: the lights add up.
	Pass {
		ZWrite Off ZTest Always Cull Front
		Fog { Mode Off }
		Blend One One
		Program "vp" {
			SubProgram "gles " {
				Keywords { "POINT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return vec4(light, 0.0);
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SPOT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform sampler2D _LightTexture0;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
	atten *= cookie.w < 0.0 ? texture2DProj(_LightTexture0, cookie).w : 0.0;
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return vec4(light, 0.0);
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "DIRECTIONAL" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = -_LightDir.xyz;
	highp float atten = 1.0;
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return vec4(light, 0.0);
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "POINT_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform samplerCube _LightTexture0;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return vec4(light, 0.0);
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform sampler2D _LightTexture0;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = -_LightDir.xyz;
	highp float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
	highp float shadow = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return vec4(light, 0.0);
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	highp vec3 fromLight = world - _LightPositionRange.xyz;
	highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
	highp float shadow = stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
	shadow = clamp(shadow + clamp(depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return vec4(light, 0.0);
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = _LightPos.xyz - world;
	highp float distanceSq = dot(toLight, toLight);
	// The falloff of the attenuation texture, computed.
	highp float t = distanceSq * _LightPos.w;
	highp float atten = t < 1.0 ? (t < 0.64 ? 1.0 : (t - 0.64) / -0.36 + 1.0) / (1.0 + 25.0 * t) : 0.0;
	toLight = normalize(toLight);
	highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
	atten *= cookie.w < 0.0 ? texture2DProj(_LightTexture0, cookie).w : 0.0;
	highp vec4 shadowPosition = _World2Shadow * vec4(world, 1.0);
	highp vec3 shadowCoord = shadowPosition.xyz / shadowPosition.w;
	highp float shadow = texture2D(_ShadowMapTexture, shadowCoord.xy).r < shadowCoord.z ? _LightShadowData.x : 1.0;
	shadow = clamp(shadow + clamp(depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return vec4(light, 0.0);
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
varying highp vec4 screenPos;
varying highp vec3 ray;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	// A screen quad carries the camera-space point of each corner in its normal; the light
	// sphere has none and takes its own camera-space position.
	ray = dot(_glesNormal, _glesNormal) > 0.0 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _LightMatrix0;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform sampler2D _ShadowMapTexture;
highp vec4 Light() {
	highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * (_ProjectionParams.z / -ray.z) * linear01;
	highp float depth = -viewPosition.z;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
	highp vec3 toLight = -_LightDir.xyz;
	highp float atten = 1.0;
	highp float shadow = texture2D(_ShadowMapTexture, uv).r;
	shadow = clamp(shadow + clamp(depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten * shadow);
	return vec4(light, 0.0);
}
void main() { gl_FragColor = Light(); }
#endif
"
			}
		}
	}
}
Fallback Off
}
